/**
 * The system browser's side of the desktop sign-in: the approval page asks
 * the API for a one-time code bound to the app's challenge and hands it back
 * to the desktop program through a `morvantile://auth` link.
 */
import { api } from '../../lib/core/api/client';

export type ApprovalRequest = { challenge: string; state: string };

/** The page's `challenge` and `state` (first values); null when either is missing or empty. */
export function approvalRequest(search: string): ApprovalRequest | null {
  const query = new URLSearchParams(search);
  const challenge = query.get('challenge');
  const state = query.get('state');
  return challenge && state ? { challenge, state } : null;
}

/** The link that hands the code to the desktop program, encoded as an HTML form. */
export function desktopSignInLink(code: string, state: string): string {
  return `morvantile://auth?${new URLSearchParams({ code, state }).toString()}`;
}

/** Requests a fresh code and opens the desktop program with it. */
export async function openDesktopApp(request: ApprovalRequest): Promise<void> {
  const { code } = await api.createDesktopCode({ body: { challenge: request.challenge } });
  location.assign(desktopSignInLink(code, request.state));
}
