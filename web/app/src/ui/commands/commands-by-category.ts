import type { Command } from './command-types';

/** Commands grouped by category, in order of first appearance, each listed once. */
export function commandsByCategory(commands: readonly Command[]): { category: string; commands: Command[] }[] {
  const latest = new Map<string, Command>();
  for (const command of commands) latest.set(command.id, command);
  const groups = new Map<string, Command[]>();
  for (const command of commands) {
    if (latest.get(command.id) !== command) continue;
    const group = groups.get(command.category) ?? [];
    group.push(command);
    groups.set(command.category, group);
  }
  return [...groups].map(([category, list]) => ({ category, commands: list }));
}
