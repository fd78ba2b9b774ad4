/** Mixing two theme colours for drawing: `#rgb`, `#rrggbb` and `rgb()`/`rgba()` texts. */
type Rgb = [number, number, number];

export function parseColour(text: string): Rgb | undefined {
  const value = text.trim();
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(value);
  if (hex) {
    const digits = hex[1]!.length === 3 ? [...hex[1]!].map((d) => d + d).join('') : hex[1]!;
    return [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)) as Rgb;
  }
  const rgb = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)/i.exec(value);
  if (rgb) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3])];
  return undefined;
}

/** `share` (0..1) of `colour` mixed into `base`; `colour` itself when either cannot be read. */
export function mixColours(colour: string, base: string, share: number): string {
  const a = parseColour(colour);
  const b = parseColour(base);
  if (!a || !b) return colour;
  const mixed = a.map((channel, i) => Math.round(channel * share + b[i]! * (1 - share)));
  return `rgb(${mixed[0]}, ${mixed[1]}, ${mixed[2]})`;
}
