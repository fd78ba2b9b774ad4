import { AdminPollsPage } from '../../../../polls/AdminPollsPage';

export default AdminPollsPage;
