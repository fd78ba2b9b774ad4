import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Countdown } from './countdown';

describe('toast countdown', () => {
  beforeEach(() => { vi.useFakeTimers(); });
  afterEach(() => { vi.useRealTimers(); });

  it('ends after its time when never paused', () => {
    const end = vi.fn();
    new Countdown(10_000, end);
    vi.advanceTimersByTime(9_999);
    expect(end).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(end).toHaveBeenCalledOnce();
  });

  it('resumes with the time that was left, only when every reason to pause is gone', () => {
    const end = vi.fn();
    const countdown = new Countdown(10_000, end);
    vi.advanceTimersByTime(4_000);
    countdown.pause('pointer');
    countdown.pause('focus');
    vi.advanceTimersByTime(60_000);
    countdown.resume('pointer');
    vi.advanceTimersByTime(60_000);
    expect(end).not.toHaveBeenCalled();
    countdown.resume('focus');
    vi.advanceTimersByTime(5_999);
    expect(end).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(end).toHaveBeenCalledOnce();
  });

  it('ignores resuming a reason it was not paused for', () => {
    const end = vi.fn();
    const countdown = new Countdown(1_000, end);
    countdown.pause('hidden');
    countdown.resume('pointer');
    vi.advanceTimersByTime(5_000);
    expect(end).not.toHaveBeenCalled();
  });
});
