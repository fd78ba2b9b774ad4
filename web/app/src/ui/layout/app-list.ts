export type AppEntry = { href: string; label: string; icon: string; description: string };

/** The applications in their default order; Dashboard comes first and never moves. */
export const APP_LIST: readonly AppEntry[] = [
  { href: '/', label: 'Dashboard', icon: 'home', description: 'Today at a glance.' },
  { href: '/chats', label: 'Chats', icon: 'chats', description: 'Ask an assistant that can act inside Morvantile.' },
  { href: '/projects', label: 'Projects', icon: 'projects', description: "Track the work you're building." },
  { href: '/notes', label: 'Notes', icon: 'notes', description: 'Write things down in markdown.' },
  { href: '/files', label: 'Files', icon: 'files', description: 'Keep your PDFs, documents and slides in one place.' },
  { href: '/diagrams', label: 'Diagrams', icon: 'diagrams', description: 'Sketch diagrams on an infinite canvas.' },
  { href: '/schedule', label: 'Schedule', icon: 'schedule', description: 'Recurring plans and your week.' },
  { href: '/fitness', label: 'Fitness', icon: 'fitness', description: 'Plan and run workouts.' },
  { href: '/nutrition', label: 'Nutrition', icon: 'nutrition', description: 'Log what you eat, keep recipes and plan the week.' },
  { href: '/metrics', label: 'Metrics', icon: 'metrics', description: 'Log numbers and watch the trends.' },
  { href: '/goals', label: 'Goals', icon: 'goals', description: 'Set targets and measure progress.' },
  { href: '/flashcards', label: 'Flashcards', icon: 'flashcards', description: 'Review what you want to remember.' },
  { href: '/timers', label: 'Timers', icon: 'timer', description: 'Time focused work.' },
];

/** Pages that only the dashboard offers as tiles. */
export const DASHBOARD_EXTRAS: readonly AppEntry[] = [
  { href: '/docs', label: 'Docs', icon: 'docs', description: 'Learn how each part of Morvantile works.' },
  { href: '/vote', label: 'Vote', icon: 'vote', description: 'Help decide what Morvantile builds next.' },
  { href: '/feedback', label: 'Feedback', icon: 'feedback', description: 'Report a bug, suggest an idea or ask a question.' },
];

/** Everything a dashboard tile may show: the apps without Dashboard, plus the extras. */
export const DASHBOARD_ENTRIES: readonly AppEntry[] = [...APP_LIST.filter((a) => a.href !== '/'), ...DASHBOARD_EXTRAS];

/** Labels of sections that are not apps, used for page titles and loading labels. */
export const SECTION_LABELS: readonly { href: string; label: string }[] = [
  { href: '/account', label: 'Account' },
  { href: '/admin', label: 'Admin' },
  { href: '/docs', label: 'Documentation' },
  { href: '/vote', label: 'Vote' },
  { href: '/feedback', label: 'Feedback' },
];

/** The label of the app or section that a path lies in, or null. */
export function sectionLabelFor(path: string): string | null {
  const lower = path.toLowerCase();
  const within = (href: string) => lower === href || lower.startsWith(`${href}/`);
  const section = [...APP_LIST.filter((a) => a.href !== '/'), ...SECTION_LABELS].find((s) => within(s.href));
  if (section) return section.label;
  return lower === '/' ? 'Dashboard' : null;
}
