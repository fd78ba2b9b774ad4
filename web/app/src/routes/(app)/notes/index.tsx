import { NoteGroups } from '../../../notes/workspace/NoteGroups';

export default NoteGroups;
