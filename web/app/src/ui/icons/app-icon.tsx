import Apple from 'lucide-solid/icons/apple';
import BookOpen from 'lucide-solid/icons/book-open';
import CalendarDays from 'lucide-solid/icons/calendar-days';
import ChartLine from 'lucide-solid/icons/chart-line';
import Dumbbell from 'lucide-solid/icons/dumbbell';
import Files from 'lucide-solid/icons/files';
import FolderKanban from 'lucide-solid/icons/folder-kanban';
import House from 'lucide-solid/icons/house';
import Layers from 'lucide-solid/icons/layers';
import MessageSquareWarning from 'lucide-solid/icons/message-square-exclamation-point';
import MessagesSquare from 'lucide-solid/icons/messages-square';
import NotebookPen from 'lucide-solid/icons/notebook-pen';
import Shapes from 'lucide-solid/icons/shapes';
import Target from 'lucide-solid/icons/target';
import Timer from 'lucide-solid/icons/timer';
import Vote from 'lucide-solid/icons/vote';
import { Dynamic } from 'solid-js/web';

const ICONS = {
  home: House, chats: MessagesSquare, projects: FolderKanban, notes: NotebookPen, files: Files,
  diagrams: Shapes, schedule: CalendarDays, fitness: Dumbbell, nutrition: Apple, metrics: ChartLine,
  goals: Target, flashcards: Layers, timer: Timer, docs: BookOpen, vote: Vote, feedback: MessageSquareWarning,
} as const;

/** The icon of an app-list entry by its icon name. */
export function AppIcon(props: { name: string; size?: number }) {
  return <Dynamic component={ICONS[props.name as keyof typeof ICONS] ?? House} size={props.size ?? 18} aria-hidden="true" />;
}
