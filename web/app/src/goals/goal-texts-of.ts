import type { Goal, Period } from './goal-texts';
import { daysLeftText, goalSentence, headline, hitsText, progressText, streakText, subjectTitle, valueKindOf } from './goal-texts';

/** Every text a goal's card and page show, from the goal as the API answers it. */
export function goalTexts(goal: Goal) {
  const period = goal.period as Period | null;
  const kind = valueKindOf(goal);
  return {
    kind,
    period,
    subject: subjectTitle(goal),
    sentence: goalSentence({ ...goal, period }),
    headline: headline(goal.status, period),
    progress: progressText(kind, goal, goal.status),
    extra: [streakText(goal.status, period, goal.periodEvery), hitsText(goal.status, period), daysLeftText(goal.status)]
      .filter(Boolean)
      .join(' · '),
  };
}
