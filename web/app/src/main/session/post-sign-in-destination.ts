import { isSafeReturnPath } from './safe-return-path';

const DESKTOP_APPROVAL = /^\/desktop\/sign-in\?./;

/**
 * Where a verified sign-in goes, first that applies: a desktop approval in
 * progress, the server's welcome page, first-run setup when it is not done,
 * the stored return address, the dashboard. `setupCompleted` is asked only
 * when it decides.
 */
export async function postSignInDestination(
  stored: string | null,
  welcomePath: unknown,
  setupCompleted: () => Promise<boolean>,
): Promise<string> {
  if (stored !== null && DESKTOP_APPROVAL.test(stored)) return stored;
  if (isSafeReturnPath(welcomePath) && welcomePath !== '') return welcomePath;
  if (!(await setupCompleted())) return '/setup';
  return stored ?? '/';
}
