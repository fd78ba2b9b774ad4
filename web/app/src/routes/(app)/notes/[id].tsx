import { noteRead } from '../../../notes/editor/note-read';
import { NoteGroups } from '../../../notes/workspace/NoteGroups';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void noteRead(params.id).catch(() => undefined);
};

export default NoteGroups;
