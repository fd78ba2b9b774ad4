import { act, startTimer } from './timer-store';
import { setTarget, type ProjectLink } from './timer-state';

/**
 * The one way other areas start a timer: a stopwatch linked to the project
 * (or card) when no timer exists, else the running timer is linked to it;
 * then the timer page opens.
 */
export function startProjectTimer(navigate: (to: string) => void, link: Omit<ProjectLink, 'kind'>): void {
  const target: ProjectLink = { kind: 'project', ...link };
  if (!startTimer({ kind: 'stopwatch', target })) act((state) => setTarget(state, target));
  navigate('/timers');
}
