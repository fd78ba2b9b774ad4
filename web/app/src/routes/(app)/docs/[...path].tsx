import { For, Show } from 'solid-js';
import { useRouteParams } from '../../../main/routing/RouteView';
import { docPageFor } from '../../../docs/doc-pages';
import { NotFoundPage } from '../../../ui/page/NotFoundPage';
import { PageContainer } from '../../../ui/page/PageContainer';
import { PageHeader } from '../../../ui/page/PageHeader';

export default function DocPageView() {
  const params = useRouteParams();
  const page = () => docPageFor(params().path ?? '');
  return (
    <Show when={page()} fallback={<NotFoundPage title="Doc not found" message="Pick one from the list." backHref="/docs" backLabel="Documentation" />}>
      {(doc) => (
        <PageContainer>
          <PageHeader title={doc().title} back={{ href: '/docs', label: 'Documentation' }} description={doc().summary} />
          <div class="prose"><For each={doc().body}>{(paragraph) => <p>{paragraph}</p>}</For></div>
        </PageContainer>
      )}
    </Show>
  );
}
