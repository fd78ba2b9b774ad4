import { FeedbackFormPage } from '../../../feedback/FeedbackFormPage';

export default FeedbackFormPage;
