/** The buttons around a group's tabs: history moves, the group menu and the narrow-screen group switch. */
import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import ArrowLeft from 'lucide-solid/icons/arrow-left';
import ArrowRight from 'lucide-solid/icons/arrow-right';
import Ellipsis from 'lucide-solid/icons/ellipsis';
import { Button, buttonClass } from '../../ui/page/Button';
import { closeGroup, cycleGroup, goHistory, type Group, split, toggleStacked } from './layout-model';
import { layout, setLayout } from './workspace-store';

export function HistoryButtons(props: { group: Group }) {
  const index = () => props.group.history.index;
  return (
    <>
      <Button variant="ghost" size="icon-sm" label="Go back" disabled={index() <= 0}
        onClick={() => setLayout(goHistory(layout(), props.group.id, -1)[0])}>
        <ArrowLeft size={16} aria-hidden="true" />
      </Button>
      <Button variant="ghost" size="icon-sm" label="Go forward" disabled={index() >= props.group.history.entries.length - 1}
        onClick={() => setLayout(goHistory(layout(), props.group.id, 1)[0])}>
        <ArrowRight size={16} aria-hidden="true" />
      </Button>
    </>
  );
}

export function GroupMenu(props: { group: Group }) {
  const splitWith = (edge: 'right' | 'bottom') => {
    if (props.group.active) setLayout(split(layout(), props.group.id, edge, props.group.active));
  };
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger class={buttonClass('ghost', 'icon-sm')} aria-label="Group menu" title="Group menu">
        <Ellipsis size={16} aria-hidden="true" />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content class="menu">
          <DropdownMenu.CheckboxItem class="menu-item" closeOnSelect checked={props.group.stacked} onChange={() => setLayout(toggleStacked(layout(), props.group.id))}>
            Stacked tabs
          </DropdownMenu.CheckboxItem>
          <DropdownMenu.Separator class="menu-separator" />
          <DropdownMenu.Item class="menu-item" onSelect={() => splitWith('right')}>Split right</DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item" onSelect={() => splitWith('bottom')}>Split down</DropdownMenu.Item>
          <DropdownMenu.Separator class="menu-separator" />
          <DropdownMenu.Item class="menu-item" onSelect={() => setLayout(...closeGroup(layout(), props.group.id))}>Close group</DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}

/** Below 768 pixels only the focused group shows; this cycles to the next one. */
export function NextGroupButton(props: { index: number; count: number }) {
  return (
    <Button variant="ghost" size="sm" class="note-next-group" label={`Group ${props.index + 1} of ${props.count}: show next group`}
      onClick={() => setLayout(cycleGroup(layout(), 1))}>
      {props.index + 1}/{props.count}
    </Button>
  );
}
