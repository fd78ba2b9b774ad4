/** The colour of column `index`'s progress mark among `count` columns: red first, green last. */
export function columnProgress(index: number, count: number): { fraction: number; colour: string } {
  const fraction = count <= 1 ? 1 : index / (count - 1);
  return { fraction, colour: `hsl(${Math.round(fraction * 120)}, 70%, 42%)` };
}
