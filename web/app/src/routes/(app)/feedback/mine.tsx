import { myFeedback } from '../../../feedback/feedback-requests';
import { MyFeedbackPage } from '../../../feedback/MyFeedbackPage';

export const warmup = () => void myFeedback(undefined).catch(() => undefined);

export default MyFeedbackPage;
