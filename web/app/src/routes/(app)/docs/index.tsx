import { For } from 'solid-js';
import { DOC_PAGES } from '../../../docs/doc-pages';
import { PageContainer } from '../../../ui/page/PageContainer';
import { PageHeader } from '../../../ui/page/PageHeader';

export default function DocsWelcome() {
  return (
    <PageContainer>
      <PageHeader title="Documentation" description="Learn how each part of Morvantile works." />
      <ul class="tiles">
        <For each={DOC_PAGES}>
          {(page) => (
            <li>
              <a class="tile-link" href={`/docs/${page.slug}`}>
                <span class="tile-label">{page.title}</span>
                <span class="tile-description">{page.summary}</span>
              </a>
            </li>
          )}
        </For>
      </ul>
    </PageContainer>
  );
}
