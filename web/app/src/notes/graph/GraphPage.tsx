import { A } from '@solidjs/router';
import { buttonClass } from '../../ui/page/Button';
import { EmptyState } from '../../ui/page/EmptyState';
import { PageHeader } from '../../ui/page/PageHeader';

/** The graph view's address, held by its own page so that it is never read as a note id. */
export function GraphPage() {
  return (
    <>
      <PageHeader title="Graph view" back={{ href: '/notes', label: 'Notes' }} />
      <EmptyState
        message="The graph view is not built yet."
        description="Notes and their tags are in the notes list for now."
        action={<A class={buttonClass('secondary')} href="/notes">Open notes</A>}
      />
    </>
  );
}
