import * as Apple from 'lucide-solid/icons/apple';
import * as BookOpen from 'lucide-solid/icons/book-open';
import * as CalendarDays from 'lucide-solid/icons/calendar-days';
import * as ChartLine from 'lucide-solid/icons/chart-line';
import * as Dumbbell from 'lucide-solid/icons/dumbbell';
import * as Files from 'lucide-solid/icons/files';
import * as FolderKanban from 'lucide-solid/icons/folder-kanban';
import * as House from 'lucide-solid/icons/house';
import * as Layers from 'lucide-solid/icons/layers';
import * as MessageSquareWarning from 'lucide-solid/icons/message-square-exclamation-point';
import * as MessagesSquare from 'lucide-solid/icons/messages-square';
import * as NotebookPen from 'lucide-solid/icons/notebook-pen';
import * as Shapes from 'lucide-solid/icons/shapes';
import * as Target from 'lucide-solid/icons/target';
import * as Timer from 'lucide-solid/icons/timer';
import * as Vote from 'lucide-solid/icons/vote';
import { iconDataOf, IconCopy } from './icon-copy';

const ICONS = {
  home: House, chats: MessagesSquare, projects: FolderKanban, notes: NotebookPen, files: Files,
  diagrams: Shapes, schedule: CalendarDays, fitness: Dumbbell, nutrition: Apple, metrics: ChartLine,
  goals: Target, flashcards: Layers, timer: Timer, docs: BookOpen, vote: Vote, feedback: MessageSquareWarning,
} as const;

/** The icon of an app-list entry by its icon name. */
export function AppIcon(props: { name: string; size?: number }) {
  return <IconCopy icon={iconDataOf(ICONS[props.name as keyof typeof ICONS] ?? House)} size={props.size ?? 18} />;
}
