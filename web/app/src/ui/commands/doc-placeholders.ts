import type { CommandRegistry } from './command-registry';

const escapeCell = (text: string) => text.replaceAll('|', '\\|');
const inlineCode = (text: string) => (text.includes('`') ? `\`\` ${text} \`\`` : `\`${text}\``);

/**
 * Fills the shortcut placeholders of a documentation page's markdown:
 * `{{key:command.id}}` with that command's current keys, and
 * `{{shortcuts:Category}}` with a table of the category's commands.
 */
export function fillShortcutPlaceholders(markdown: string, registry: CommandRegistry): string {
  return markdown.replace(/\{\{(key|shortcuts):([^{}]+)\}\}/g, (_whole, kind: string, name: string) => {
    if (kind === 'key') {
      const keys = registry.shortcuts(name.trim());
      return keys.length ? keys.map(inlineCode).join(' or ') : 'unbound';
    }
    const category = name.trim();
    const seen = new Set<string>();
    const rows = registry.commands().filter((c) => c.category === category && !seen.has(c.id) && seen.add(c.id)).map((command) => {
      const keys = registry.shortcuts(command.id);
      return `| ${keys.length ? keys.map((k) => escapeCell(inlineCode(k))).join(', ') : 'unbound'} | ${escapeCell(command.title)} |`;
    });
    return ['| Keys | What it does |', '| --- | --- |', ...rows].join('\n');
  });
}
