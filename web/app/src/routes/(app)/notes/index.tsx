import { CreateNotePrompt } from '../../../notes/workspace/CreateNotePrompt';

export default CreateNotePrompt;
