/** How a note's title reads wherever it is listed. */
export const shownTitle = (title: string | undefined | null) => (title ? title : 'Untitled');
