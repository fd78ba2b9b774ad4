import { InboxPage } from '../../../feedback/InboxPage';

export default InboxPage;
