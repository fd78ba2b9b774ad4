import { describe, expect, it } from 'vitest';
import { CommandRegistry } from './command-registry';
import { fillShortcutPlaceholders } from './doc-placeholders';
import { keySpecs } from './key-specs';

describe('documentation placeholders', () => {
  const registry = new CommandRegistry({ apple: false });
  const run = () => undefined;
  registry.registerCommands([
    { id: 'app.help', title: 'Keyboard shortcuts', category: 'App', scope: 'app', keys: keySpecs(['?', 'mod+; /']), run },
    { id: 'app.go.notes', title: 'Go to Notes', category: 'App', scope: 'app', keys: keySpecs(['g n']), run },
    { id: 'files.open', title: 'Open | preview', category: 'Files', scope: 'app', run },
  ]);

  it.each([
    ['Press {{key:app.help}} for help.', 'Press `?` or `Ctrl+; /` for help.'],
    ['{{key:files.open}}', 'unbound'],
    ['{{key:no.such}}', 'unbound'],
    ['{{shortcuts:Files}}', '| Keys | What it does |\n| --- | --- |\n| unbound | Open \\| preview |'],
    ['{{shortcuts:App}}', '| Keys | What it does |\n| --- | --- |\n| `?`, `Ctrl+; /` | Keyboard shortcuts |\n| `G N` | Go to Notes |'],
    ['{{other:thing}} stays', '{{other:thing}} stays'],
  ])('%j', (markdown, expected) => {
    expect(fillShortcutPlaceholders(markdown, registry)).toBe(expected);
  });
});
