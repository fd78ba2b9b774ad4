/** The documentation page for the section a path lies in. */
export function docsPathFor(path: string): string {
  const section = path.split('/').filter(Boolean)[0]?.toLowerCase();
  return !section || section === 'docs' || section === 'account' || section === 'admin' ? '/docs' : `/docs/${section}`;
}
