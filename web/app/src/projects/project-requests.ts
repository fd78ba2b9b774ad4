import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { orMissing } from '../lib/core/api/or-missing';
import { PAGE_SIZE, type Page } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';
import type { CardMove } from './board-layout';

export type Project = components['schemas']['Project'];
export type ProjectSummary = components['schemas']['ProjectSummary'];
export type ProjectItem = components['schemas']['ProjectItem'];

/** What card moves and archiving refresh. */
export const BOARD_KEYS = ['projects:board', 'projects:item', 'projects:archived-items'] as const;
/** Card edits and deletions also refresh the timer presets, which show card titles. */
export const CARD_EDIT_KEYS = [...BOARD_KEYS, 'timers:list', 'timers:preset'] as const;
/** Project renames, archiving, deletion, list moves and column changes. */
export const PROJECT_KEYS = ['projects:list', ...CARD_EDIT_KEYS] as const;

export type ProjectListArgs = { archived: boolean; q?: string; limit?: number };

export const projectList = cachedRead('projects:list', (args: ProjectListArgs, cursor: string | undefined) =>
  api.listProjects({
    query: {
      limit: args.limit ?? PAGE_SIZE,
      ...(args.archived ? { archived: true } : {}),
      ...(args.q ? { q: args.q } : {}),
      ...(cursor === undefined ? {} : { cursor }),
    },
  }) as Promise<Page<ProjectSummary>>);

export const projectBoard = cachedRead('projects:board', (projectId: string) =>
  orMissing(api.getProject({ path: { projectId } }) as Promise<Project>));

export const projectItem = cachedRead('projects:item', (itemId: string) =>
  orMissing(api.getProjectItem({ path: { itemId } }) as Promise<ProjectItem>));

export const archivedItems = cachedRead('projects:archived-items', (projectId: string, cursor: string | undefined) =>
  api.listArchivedProjectItems({
    path: { projectId },
    query: { limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) },
  }) as Promise<Page<ProjectItem>>);

export const createProject = mutation(
  (name: string, statuses: string[]) => api.createProject({ body: { name, statuses } }) as Promise<Project>,
  [...PROJECT_KEYS],
);

export const renameProject = mutation(
  (projectId: string, name: string) => api.renameProject({ path: { projectId }, body: { name } }) as Promise<Project>,
  [...PROJECT_KEYS],
);

export const setProjectArchived = mutation(
  (projectId: string, archived: boolean) =>
    api.setProjectArchived({ path: { projectId }, body: { archived } }) as Promise<Project>,
  [...PROJECT_KEYS],
);

export const deleteProject = mutation(
  async (projectId: string) => void (await api.deleteProject({ path: { projectId } })),
  [...PROJECT_KEYS],
);

export const moveProject = mutation(
  (projectId: string, index: number) => api.moveProject({ path: { projectId }, body: { index } }) as Promise<ProjectSummary>,
  [...PROJECT_KEYS],
);

export const setStatuses = mutation(
  (projectId: string, statuses: string[], renames: Record<string, string>) =>
    api.setProjectStatuses({ path: { projectId }, body: { statuses, renames } }) as Promise<Project>,
  [...PROJECT_KEYS],
);

export type CardFields = { title: string; details: string; startAt: string | null; dueAt: string | null };

export const createCard = mutation(
  (projectId: string, fields: CardFields & { status: string }) =>
    api.createProjectItem({ path: { projectId }, body: fields }) as Promise<ProjectItem>,
  [...BOARD_KEYS],
);

export const updateCard = mutation(
  (itemId: string, fields: Partial<CardFields>) => api.updateProjectItem({ path: { itemId }, body: fields }) as Promise<ProjectItem>,
  [...CARD_EDIT_KEYS],
);

export const deleteCard = mutation(
  async (itemId: string) => void (await api.deleteProjectItem({ path: { itemId } })),
  [...CARD_EDIT_KEYS],
);

export const moveCard = mutation(
  (itemId: string, status: string, index: number) =>
    api.moveProjectItem({ path: { itemId }, body: { status, index } }) as Promise<ProjectItem>,
  [...BOARD_KEYS],
);

/** Refreshes nothing itself: the board reads again once its last batch is in (see board-moves). */
export const moveCards = mutation(
  async (projectId: string, moves: CardMove[]) => void (await api.moveProjectItems({ path: { projectId }, body: { moves } })),
  [],
);

export const setCardArchived = mutation(
  (itemId: string, archived: boolean) => api.setProjectItemArchived({ path: { itemId }, body: { archived } }) as Promise<ProjectItem>,
  [...BOARD_KEYS],
);

export const archiveColumn = mutation(
  (projectId: string, status: string) =>
    api.archiveProjectColumn({ path: { projectId }, body: { status } }) as Promise<{ archived: number }>,
  [...BOARD_KEYS],
);
