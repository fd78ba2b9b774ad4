import * as v from 'valibot';
import type { Command } from './command-types';
import { keySpecs } from './key-specs';

export type AppEntryLike = { href: string; label: string; icon: string };

/** The second key of each app's go-to sequence. */
const GO_KEYS: Record<string, string> = {
  '/': 'h', '/chats': 'c', '/projects': 'p', '/notes': 'n', '/files': 'i', '/diagrams': 'd', '/schedule': 's',
  '/fitness': 'w', '/nutrition': 'e', '/metrics': 'm', '/goals': 'g', '/flashcards': 'f', '/timers': 't',
};

export const goCommandId = (href: string) => (href === '/' ? 'app.go.dashboard' : `app.go${href.replaceAll('/', '.')}`);

/** The application-wide commands: search, the command list, this help and one go-to per app. */
export function appCommands(apps: readonly AppEntryLike[], actions: {
  openSearch: () => void;
  openPalette: () => void;
  openHelp: () => void;
  navigate: (href: string) => void;
}): Command[] {
  const app = { scope: 'app', category: 'App' } as const;
  return [
    { ...app, id: 'app.search.open', title: 'Search', icon: 'search', keys: keySpecs(['mod+k']), run: actions.openSearch },
    { ...app, id: 'app.palette.open', title: 'Commands', palette: false, keys: keySpecs(['mod+shift+p']), run: actions.openPalette },
    { ...app, id: 'app.help', title: 'Keyboard shortcuts', icon: 'keyboard', keys: keySpecs(['?', 'mod+; /']), run: actions.openHelp },
    {
      // Bound by the shortcuts page to one note ("Assign shortcut…" on a note row).
      scope: 'app', category: 'Notes', id: 'notes.open', title: 'Open note', palette: false,
      args: v.object({ id: v.string(), title: v.string() }),
      run: ({ args }) => {
        const note = args as { id?: unknown } | undefined;
        if (typeof note?.id === 'string') actions.navigate(`/notes/${encodeURIComponent(note.id)}`);
      },
    },
    ...apps.map((entry): Command => ({
      ...app,
      id: goCommandId(entry.href),
      title: `Go to ${entry.label}`,
      icon: entry.icon,
      keys: GO_KEYS[entry.href] ? keySpecs([`g ${GO_KEYS[entry.href]}`]) : [],
      run: () => actions.navigate(entry.href),
    })),
  ];
}
