import { Show } from 'solid-js';
import { PageContainer } from './PageContainer';
import { PageHeader } from './PageHeader';

/** The page for an entity that no longer exists, e.g. "Card not found". */
export function NotFoundPage(props: {
  title: string;
  backHref: string;
  backLabel: string;
  message: string;
  level?: 1 | 2;
  /** The caller is already a page, so no container of its own. */
  inPage?: boolean;
}) {
  const header = () => (
    <PageHeader title={props.title} back={{ href: props.backHref, label: props.backLabel }} description={props.message} level={props.level} />
  );
  return (
    <Show when={props.level !== 2 && !props.inPage} fallback={header()}>
      <PageContainer gap="0.75rem">{header()}</PageContainer>
    </Show>
  );
}
