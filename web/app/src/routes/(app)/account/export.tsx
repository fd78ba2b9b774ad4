import { ExportPage } from '../../../account/ExportPage';
import { exportList } from '../../../account/account-requests';

export const warmup = () => void exportList().catch(() => undefined);

export default ExportPage;
