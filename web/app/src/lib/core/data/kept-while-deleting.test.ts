import { createRoot, createSignal } from "solid-js";
import { expect, it } from "vitest";
import { createKeptWhileDeleting } from "./kept-while-deleting";
import { mutation } from "./mutation";

function setup() {
  const [chat, setChat] = createSignal<{ id: string; title: string } | undefined>({ id: "c1", title: "Trip" });
  let settle!: { resolve: () => void; reject: (error: Error) => void };
  const deleteChat = mutation(
    (_id: string) =>
      new Promise<void>((resolve, reject) => {
        settle = { resolve, reject };
      }),
    [],
  );
  return { chat, setChat, deleteChat, settle: () => settle };
}

it("keeps showing the chat while its delete runs and after it succeeded", async () => {
  await createRoot(async (dispose) => {
    const { chat, setChat, deleteChat, settle } = setup();
    const shown = createKeptWhileDeleting(chat, deleteChat, (id) => id === "c1");
    const done = deleteChat("c1");
    setChat(undefined);
    expect(shown()).toEqual({ id: "c1", title: "Trip" });
    settle().resolve();
    await done;
    expect(shown()).toEqual({ id: "c1", title: "Trip" });
    dispose();
  });
});

it("switches back when the delete fails, and ignores deletes of other items", async () => {
  await createRoot(async (dispose) => {
    const { chat, setChat, deleteChat, settle } = setup();
    const shown = createKeptWhileDeleting(chat, deleteChat, (id) => id === "c1");
    const other = deleteChat("c2");
    setChat(undefined);
    expect(shown()).toBeUndefined();
    settle().resolve();
    await other;

    setChat({ id: "c1", title: "Trip" });
    const failing = deleteChat("c1").catch(() => undefined);
    setChat(undefined);
    expect(shown()).toEqual({ id: "c1", title: "Trip" });
    settle().reject(new Error("Could not reach the server."));
    await failing;
    expect(shown()).toBeUndefined();
    dispose();
  });
});
