/**
 * A time-out that can be paused for several reasons at once (pointer over the
 * region, focus inside it, document hidden) and resumes with the time left.
 */
export class Countdown {
  private remaining: number;
  private startedAt = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private readonly reasons = new Set<string>();

  constructor(duration: number, private readonly onEnd: () => void) {
    this.remaining = duration;
    this.run();
  }

  pause(reason: string): void {
    if (this.reasons.size === 0 && this.timer !== undefined) {
      clearTimeout(this.timer);
      this.timer = undefined;
      this.remaining -= Date.now() - this.startedAt;
    }
    this.reasons.add(reason);
  }

  resume(reason: string): void {
    if (!this.reasons.delete(reason) || this.reasons.size > 0) return;
    this.run();
  }

  stop(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
  }

  private run(): void {
    if (this.reasons.size > 0) return;
    this.startedAt = Date.now();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      this.onEnd();
    }, Math.max(0, this.remaining));
  }
}
