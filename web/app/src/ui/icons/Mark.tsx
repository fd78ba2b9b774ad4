/** The product mark: rounded square, serif initial, bar of seven colours. */
export function Mark(props: { size?: number }) {
  const colours = ['#EF4444', '#F97316', '#FACC15', '#22C55E', '#3B82F6', '#4F46E5', '#A855F7'];
  return (
    <svg viewBox="0 0 64 64" width={props.size ?? 28} height={props.size ?? 28} aria-hidden="true" class="mark">
      <rect x="3" y="3" width="58" height="58" rx="14" fill="none" stroke="currentColor" stroke-width="3" />
      <text x="32" y="40" text-anchor="middle" font-family="Georgia, 'DejaVu Serif', serif" font-size="30" fill="currentColor">M</text>
      {colours.map((colour, i) => <rect x={14 + i * 5.2} y="47" width="5.2" height="4" fill={colour} />)}
    </svg>
  );
}
