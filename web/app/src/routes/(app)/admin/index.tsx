import { PageContainer } from '../../../ui/page/PageContainer';
import { PageHeader } from '../../../ui/page/PageHeader';

export default function AdminHome() {
  return (
    <PageContainer>
      <PageHeader title="Admin" description="Tools for running this Morvantile." />
      <ul>
        <li><a href="/admin/ui-components">Interface components</a></li>
      </ul>
    </PageContainer>
  );
}
