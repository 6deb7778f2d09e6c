// Draws a page view against an in-memory vault: page files live in a map the
// fake bridge reads and writes, and the stores hold one open vault.
import { render, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, expect, vi } from "vitest";
import type { SchemaComponent } from "../../engine/model";
import { initSandbox } from "../../engine/sandbox";
import { I18nProvider } from "../../i18n/I18nProvider";
import { setBridgeTransport } from "../../platform/bridge";
import type { PageEntry } from "../../services/types";
import { useSettingsStore } from "../../stores/settingsStore";
import { useTabStore } from "../../stores/tabStore";
import { useVaultStore } from "../../stores/vaultStore";
import { PageView } from "../PageView";

export const VAULT = "/vaults/notes";

export interface FakeVault {
  /** Page content by vault path and page id. */
  files: Map<string, SchemaComponent>;
  saves: { vaultPath: string; pageId: string; content: SchemaComponent }[];
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Holds every save until the returned function is called. */
  holdSaves(): () => void;
  /** Whether saves of pages whose file exists are refused (a full disk, say). */
  refuseSaves: boolean;
}

export const fileKey = (vaultPath: string, pageId: string) => `${vaultPath}/${pageId}`;

export function installFakeVault(): FakeVault {
  let held: Promise<void> | null = null;
  const vault: FakeVault = {
    files: new Map(),
    saves: [],
    calls: [],
    refuseSaves: false,
    holdSaves() {
      let release = () => {};
      held = new Promise((resolve) => (release = resolve));
      return () => {
        held = null;
        release();
      };
    },
  };
  setBridgeTransport(async ({ cmd, args }) => {
    vault.calls.push({ cmd, args });
    const { vaultPath, pageId } = args as { vaultPath: string; pageId: string };
    if (cmd === "page.loadPage") {
      const content = vault.files.get(fileKey(vaultPath, pageId));
      return {
        ok: content ? { version: "1", page: { id: pageId, title: pageId, content } } : null,
      };
    }
    if (cmd === "page.savePage") {
      const content = args.content as SchemaComponent;
      if (held) await held;
      // Like the engine: a page without its file is not written.
      if (vault.refuseSaves || !vault.files.has(fileKey(vaultPath, pageId))) return { ok: false };
      vault.saves.push({ vaultPath, pageId, content });
      vault.files.set(fileKey(vaultPath, pageId), content);
      return { ok: true };
    }
    if (cmd === "page.createPage") {
      const id = `created-${vault.files.size}`;
      const { title, options } = args as { title: string; options: { content: SchemaComponent } };
      vault.files.set(fileKey(vaultPath, id), options.content);
      const entry = pageEntry(id, title);
      return { ok: { pageRef: entry, pageFile: { version: "1", page: { ...entry } } } };
    }
    if (cmd === "vault.emptyTrash" || cmd === "vault.permanentlyDeleteTrashItem")
      return { ok: true };
    return { ok: null };
  });
  return vault;
}

export function pageEntry(id: string, title = id): PageEntry {
  return { id, title, filename: `${id}.json`, createdAt: "", updatedAt: "" };
}

export function openVault(path: string | null, pages: PageEntry[] = []): void {
  useVaultStore.setState({
    currentVault: path ? { id: "v", name: "Notes", path, createdAt: "", updatedAt: "" } : null,
    pages,
  });
}

export function englishTexts(): void {
  useSettingsStore.setState((state) => ({
    appearance: { ...state.appearance, locale: "en" },
  }));
}

export function drawPage(pageId: string) {
  const openTab = vi.fn();
  useTabStore.setState({ openTab });
  const view = render(
    <I18nProvider>
      <PageView pageId={pageId} />
    </I18nProvider>,
  );
  return { ...view, openTab };
}

/** A content root holding the given blocks. */
export function page(...blocks: SchemaComponent[]): SchemaComponent {
  return {
    id: "root",
    element: "div",
    style: { className: "flex flex-col gap-1" },
    children: blocks,
  };
}

export interface PageTestVault {
  /** The running test's in-memory vault. */
  readonly vault: FakeVault;
  /** A page id no other test of the file has used. */
  newPageId(): string;
  /** Stores a page of `blocks` under a new id and draws it; resolves once the blocks show. */
  showPage(
    ...blocks: SchemaComponent[]
  ): Promise<{ pageId: string; view: ReturnType<typeof drawPage> }>;
}

/**
 * The set-up the page-view tests share, registered as hooks of the calling
 * file: the sandbox loads once; before each test, console log and warn are
 * quieted, a new in-memory vault is installed and open at VAULT listing
 * `pages`, and the texts are English; mocks are restored after each test.
 */
export function setUpPageTestVault(pages: PageEntry[] = []): PageTestVault {
  let vault: FakeVault | undefined;
  let pageCount = 0;
  beforeAll(async () => {
    await initSandbox();
  });
  beforeEach(() => {
    vi.spyOn(console, "log").mockImplementation(() => {});
    vi.spyOn(console, "warn").mockImplementation(() => {});
    vault = installFakeVault();
    englishTexts();
    openVault(VAULT, pages);
  });
  afterEach(() => vi.restoreAllMocks());

  const harness: PageTestVault = {
    get vault() {
      if (!vault) throw new Error("The page test vault exists only inside a test");
      return vault;
    },
    newPageId: () => `page-${++pageCount}`,
    async showPage(...blocks) {
      const pageId = harness.newPageId();
      harness.vault.files.set(fileKey(VAULT, pageId), page(...blocks));
      const view = drawPage(pageId);
      await waitFor(() =>
        expect(view.container.querySelector("[data-editor-blank]")).not.toBeNull(),
      );
      return { pageId, view };
    },
  };
  return harness;
}
