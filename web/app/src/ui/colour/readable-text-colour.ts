const DARK_INK = '#141416';
const LIGHT_INK = '#f2f2f4';
const MIN_CONTRAST = 4.5;

function luminance(hex: string): number {
  const value = hex.replace(/^#/, '');
  const channel = (at: number) => {
    const c = parseInt(value.slice(at, at + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(0) + 0.7152 * channel(2) + 0.0722 * channel(4);
}

/** WCAG contrast ratio of two six-digit hex colours. */
export function contrast(a: string, b: string): number {
  const [lighter, darker] = [luminance(a), luminance(b)].sort((x, y) => y - x) as [number, number];
  return (lighter + 0.05) / (darker + 0.05);
}

function better(background: string, dark: string, light: string): { ink: string; contrast: number } {
  const onDark = contrast(background, dark);
  const onLight = contrast(background, light);
  return onDark >= onLight ? { ink: dark, contrast: onDark } : { ink: light, contrast: onLight };
}

/** The text colour to use on a coloured background such as a tag chip. */
export function readableTextColour(background: string): string {
  const ink = better(background, DARK_INK, LIGHT_INK);
  if (ink.contrast >= MIN_CONTRAST) return ink.ink;
  const pure = better(background, '#000000', '#ffffff');
  return pure.contrast > ink.contrast ? pure.ink : ink.ink;
}
