import type { JSX } from 'solid-js';
import { noteTree } from '../../notes/tree/tree-requests';
import { NotesWorkspace } from '../../notes/workspace/NotesWorkspace';

export const warmup = () => void noteTree().catch(() => undefined);

export default function NotesLayout(props: { children?: JSX.Element }) {
  return <NotesWorkspace>{props.children}</NotesWorkspace>;
}
