import { AccountPage } from '../../../account/AccountPage';
import { accountOverview } from '../../../account/account-requests';

export const warmup = () => void accountOverview().catch(() => undefined);

export default AccountPage;
