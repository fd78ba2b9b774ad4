/**
 * Reads a sign-in link pasted into the installed iOS app: the verify address
 * to open here (with the link's first token), "invalid" for text that is not
 * a sign-in link, or null for empty text.
 */
export function verifyAddressFromPasted(text: string): string | 'invalid' | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  let link: URL;
  try {
    link = new URL(trimmed);
  } catch {
    return 'invalid';
  }
  if (link.pathname !== '/iam/verify') return 'invalid';
  const token = link.searchParams.get('token');
  return token === null ? '/iam/verify' : `/iam/verify?token=${encodeURIComponent(token)}`;
}
