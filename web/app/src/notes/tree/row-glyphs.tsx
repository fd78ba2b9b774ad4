/**
 * The small icons of tree rows as static markup (Lucide's shapes, ISC), so a
 * long tree clones them instead of building an icon component per row.
 */
const SVG = { width: 15, height: 15, viewBox: '0 0 24 24', fill: 'none', stroke: 'currentColor', 'stroke-width': 2, 'stroke-linecap': 'round', 'stroke-linejoin': 'round', 'aria-hidden': true } as const;

export const ChevronGlyph = (props: { open: boolean }) => (
  <svg {...SVG} class="tree-chevron" classList={{ open: props.open }}><path d="m9 18 6-6-6-6" /></svg>
);

export const FolderGlyph = () => (
  <svg {...SVG}>
    <path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2Z" />
  </svg>
);

export const NoteGlyph = () => (
  <svg {...SVG}>
    <path d="M6 22a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2h8a2.4 2.4 0 0 1 1.704.706l3.588 3.588A2.4 2.4 0 0 1 20 8v12a2 2 0 0 1-2 2z" />
    <path d="M14 2v5a1 1 0 0 0 1 1h5" /><path d="M16 13H8" /><path d="M16 17H8" />
  </svg>
);

export const MoreGlyph = () => (
  <svg {...SVG} width={16} height={16}><circle cx="12" cy="12" r="1" /><circle cx="19" cy="12" r="1" /><circle cx="5" cy="12" r="1" /></svg>
);
