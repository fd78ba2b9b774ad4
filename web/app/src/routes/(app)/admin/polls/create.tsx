import { CreatePollPage } from '../../../../polls/PollFormPage';

export default CreatePollPage;
