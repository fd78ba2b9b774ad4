import { TagsPage } from '../../../notes/tags/TagsPage';
import { noteTags } from '../../../notes/tags/tag-requests';

export const warmup = () => void noteTags(undefined).catch(() => undefined);

export default TagsPage;
