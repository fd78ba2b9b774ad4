/** The theme colours the charts draw with, read from the page's CSS variables at draw time. */
export type ChartColours = {
  ink: string;
  inkMuted: string;
  accent: string;
  surface: string;
  hairline: string;
  mid: string;
};

const FALLBACKS: Record<keyof ChartColours, [string, string]> = {
  ink: ['--color-ink', '#111'],
  inkMuted: ['--color-ink-muted', '#777'],
  accent: ['--color-accent', '#1e79ec'],
  surface: ['--color-surface', '#fff'],
  hairline: ['--border-hair', '#e3e3e6'],
  mid: ['--border-mid', '#c9c9ce'],
};

export function readChartColours(element: Element = document.documentElement): ChartColours {
  const style = getComputedStyle(element);
  const colours = {} as ChartColours;
  for (const [name, [variable, fallback]] of Object.entries(FALLBACKS) as [keyof ChartColours, [string, string]][]) {
    colours[name] = style.getPropertyValue(variable).trim() || fallback;
  }
  return colours;
}

/** The colour of a series tone: a theme colour name, accent by default. */
export function toneColour(colours: ChartColours, tone: string | undefined): string {
  switch (tone) {
    case 'ink': return colours.ink;
    case 'ink-muted': case 'muted': return colours.inkMuted;
    case 'mid': return colours.mid;
    default: return colours.accent;
  }
}
