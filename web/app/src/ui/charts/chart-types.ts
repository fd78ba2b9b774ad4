/** Data and options of the shared canvas chart of bars and lines over labelled columns. */
export type ChartSeries = {
  name: string;
  kind: 'bar' | 'line';
  /** One value per label; null draws nothing there. */
  values: (number | null)[];
  /** A theme colour name (`accent`, `ink`, `ink-muted`); accent by default. */
  tone?: string;
  /** One flag per label; faint bars are drawn at 25% opacity. */
  faint?: boolean[];
};

export type ChartData = {
  labels: string[];
  series: ChartSeries[];
  refLines?: { value: number; label: string }[];
};

export type Motion = 'full' | 'subtle' | 'none';

export type ChartOptions = {
  label: string;
  height?: number;
  motion?: Motion;
  xAxis?: boolean;
  yAxis?: boolean;
  grid?: boolean;
  yTicks?: number;
  yTickSteps?: number[];
  yMin?: number;
  yMax?: number;
  formatY?: (value: number) => string;
  tooltip?: (column: number) => string;
};
