export type DocPage = { slug: string; title: string; summary: string; body: string[] };

/** The documentation pages, by slug. */
export const DOC_PAGES: readonly DocPage[] = [
  {
    slug: 'getting-started',
    title: 'Getting started',
    summary: 'Find your way around Morvantile.',
    body: [
      'The sidebar lists every app. Drag an app to a new place, or open its menu with a right click or the menu key to move it up or down.',
      'The dashboard shows the modules you use most. Choose "Customize dashboard" to add, remove and reorder them.',
      'The theme button switches between light, dark and your system\'s setting.',
    ],
  },
  {
    slug: 'dashboard',
    title: 'Dashboard',
    summary: 'Your modules at a glance.',
    body: ['Choose "Customize dashboard", then add modules with "Add to dashboard", remove them with their remove buttons, and drag them into order. Choose "Done" when you are finished.'],
  },
  {
    slug: 'keyboard',
    title: 'Keyboard',
    summary: 'Reach everything without a mouse.',
    body: ['"Skip to content" is the first stop of the Tab key on every page. Press F8 to reach a message at the edge of the window, and Escape to dismiss it.'],
  },
];

export function docPageFor(slug: string): DocPage | undefined {
  const wanted = slug.replace(/\/+$/, '').toLowerCase();
  return DOC_PAGES.find((page) => page.slug === wanted);
}
