import type { TimerPresetInput } from './timer-requests';

export type PresetDraft = {
  name: string;
  kind: 'pomodoro' | 'countdown' | 'stopwatch';
  hours: string; minutes: string; seconds: string;
  focusMinutes: string; shortMinutes: string; longMinutes: string; rounds: string;
  projectId: string; projectItemId: string;
};

export const NEW_PRESET: PresetDraft = {
  name: '', kind: 'pomodoro', hours: '0', minutes: '10', seconds: '0',
  focusMinutes: '25', shortMinutes: '5', longMinutes: '15', rounds: '4', projectId: '', projectItemId: '',
};

const MAX_SECONDS = 604800;
const number = (text: string) => (text.trim() === '' ? NaN : Number(text.replace(',', '.')));

function lengthProblem(seconds: number, missing: string): string | null {
  if (!Number.isFinite(seconds)) return missing;
  if (seconds < 1) return 'At least a second.';
  if (seconds > MAX_SECONDS) return `At most ${MAX_SECONDS / 86400} days.`;
  return null;
}

/** The body to send, or the problem of each field. */
export function readPresetDraft(draft: PresetDraft): { body: TimerPresetInput } | { problems: Record<string, string> } {
  const problems: Record<string, string> = {};
  const name = draft.name.trim();
  if (!name) problems.name = 'Give the timer a name.';
  else if ([...name].length > 100) problems.name = 'Keep the name to 100 characters.';
  const body: TimerPresetInput = { name, kind: draft.kind };
  if (draft.kind === 'countdown') {
    const parts = [draft.hours, draft.minutes, draft.seconds].map((part) => (part.trim() === '' ? 0 : number(part)));
    const total = parts.every((part) => part === 0) ? NaN : Math.round(parts[0]! * 3600 + parts[1]! * 60 + parts[2]!);
    const problem = lengthProblem(total, 'Set a length.');
    if (problem) problems.length = problem;
    body.countdownSeconds = total;
  }
  if (draft.kind === 'pomodoro') {
    const fields = [['focus', draft.focusMinutes, 'Enter the focus length.'], ['short', draft.shortMinutes, 'Enter the break length.'],
      ['long', draft.longMinutes, 'Enter the break length.']] as const;
    const [focus, short, long] = fields.map(([field, text, missing]) => {
      const seconds = Math.round(number(text) * 60);
      const problem = lengthProblem(seconds, missing);
      if (problem) problems[field] = problem;
      return seconds;
    });
    const rounds = number(draft.rounds);
    if (!Number.isInteger(rounds) || rounds < 1) problems.rounds = 'Enter a whole number of sessions.';
    else if (rounds > 100) problems.rounds = 'At most 100 sessions.';
    Object.assign(body, { focusSeconds: focus, shortBreakSeconds: short, longBreakSeconds: long, rounds });
  }
  if (draft.projectId) {
    body.projectId = draft.projectId;
    if (draft.projectItemId) body.projectItemId = draft.projectItemId;
  }
  return Object.keys(problems).length > 0 ? { problems } : { body };
}
