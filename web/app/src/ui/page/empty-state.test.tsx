import { render } from 'solid-js/web';
import { afterEach, describe, expect, it } from 'vitest';
import { EmptyState } from './EmptyState';

afterEach(() => document.body.replaceChildren());

describe('empty state', () => {
  it('makes each optional part once, however often it is read', () => {
    const made = { icon: 0, description: 0, action: 0 };
    const host = document.createElement('div');
    document.body.append(host);
    render(() => (
      <EmptyState
        message="Nothing here."
        icon={(made.icon++, <svg />)}
        description={(made.description++, <span>Add one.</span>)}
        action={(made.action++, <button type="button">Add</button>)}
      />
    ), host);
    expect(made).toEqual({ icon: 1, description: 1, action: 1 });
    expect(host.querySelectorAll('button')).toHaveLength(1);
  });

  it('leaves out the parts it is not given', () => {
    const host = document.createElement('div');
    document.body.append(host);
    render(() => <EmptyState message="Nothing here." />, host);
    expect(host.querySelector('.empty-icon, .empty-description, .empty-actions')).toBeNull();
    expect(host.textContent).toBe('Nothing here.');
  });
});
