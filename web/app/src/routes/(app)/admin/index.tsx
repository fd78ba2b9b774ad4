import '../../../feedback/feedback.css';
import { A } from '@solidjs/router';
import { For } from 'solid-js';
import { PageContainer } from '../../../ui/page/PageContainer';
import { PageHeader } from '../../../ui/page/PageHeader';

const TOOLS = [
  { href: '/admin/feedback', label: 'Feedback inbox', description: 'Read, triage, and archive what users have sent in.' },
  { href: '/admin/polls', label: 'Polls', description: 'Create, run, and review the polls users vote on.' },
  { href: '/admin/ui-components', label: 'UI components', description: 'Every shared component and variant in one place.' },
];

export default function AdminHome() {
  return (
    <PageContainer>
      <PageHeader title="Admin" description="Internal tools, visible to admins only." />
      <ul class="admin-tools">
        <For each={TOOLS}>
          {(tool) => (
            <li><A href={tool.href} class="admin-tool"><strong>{tool.label}</strong><span class="muted">{tool.description}</span></A></li>
          )}
        </For>
      </ul>
    </PageContainer>
  );
}
