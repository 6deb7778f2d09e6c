// The official components, in the order they are listed everywhere.
// Their templates are built once per run by the block factories.
import type { SchemaComponent } from "../../engine/model";
import {
  createCalloutBlock,
  createCodeBlock,
  createDividerBlock,
  createHeadingBlock,
  createListBlock,
  createNoteLinkBlock,
  createQuoteBlock,
  createTableBlock,
  createTextBlock,
  createWebLinkBlock,
} from "../blocks";
import type { ComponentDefinition } from "./componentTypes";

interface OfficialEntry {
  type: string;
  icon: string;
  category: "basic" | "embed";
  keywords: string[];
  tags: string[];
  build: () => SchemaComponent;
}

const OFFICIAL_ENTRIES: OfficialEntry[] = [
  {
    type: "text",
    icon: "Type",
    category: "basic",
    keywords: ["text", "paragraph", "文本", "段落"],
    tags: ["text", "paragraph", "basic"],
    build: () => createTextBlock(),
  },
  {
    type: "heading1",
    icon: "Heading1",
    category: "basic",
    keywords: ["heading1", "h1", "标题1", "大标题"],
    tags: ["heading", "title", "h1"],
    build: () => createHeadingBlock(1),
  },
  {
    type: "heading2",
    icon: "Heading2",
    category: "basic",
    keywords: ["heading2", "h2", "标题2", "中标题"],
    tags: ["heading", "title", "h2"],
    build: () => createHeadingBlock(2),
  },
  {
    type: "heading3",
    icon: "Heading3",
    category: "basic",
    keywords: ["heading3", "h3", "标题3", "小标题"],
    tags: ["heading", "title", "h3"],
    build: () => createHeadingBlock(3),
  },
  {
    type: "bulletList",
    icon: "List",
    category: "basic",
    keywords: ["bullet", "list", "无序列表", "项目符号"],
    tags: ["list", "bullet", "unordered"],
    build: () => createListBlock("bullet"),
  },
  {
    type: "numberedList",
    icon: "ListOrdered",
    category: "basic",
    keywords: ["numbered", "ordered", "list", "有序列表", "编号列表"],
    tags: ["list", "numbered", "ordered"],
    build: () => createListBlock("numbered"),
  },
  {
    type: "todoList",
    icon: "CheckSquare",
    category: "basic",
    keywords: ["todo", "task", "checkbox", "待办", "任务"],
    tags: ["list", "todo", "task", "checkbox"],
    build: () => createListBlock("todo"),
  },
  {
    type: "callout",
    icon: "AlertCircle",
    category: "basic",
    keywords: ["callout", "alert", "info", "标注", "提示"],
    tags: ["callout", "alert", "info", "warning"],
    build: () => createCalloutBlock(),
  },
  {
    type: "table",
    icon: "Table",
    category: "basic",
    keywords: ["table", "grid", "表格", "数据"],
    tags: ["table", "grid", "data"],
    build: () => createTableBlock(),
  },
  {
    type: "divider",
    icon: "Minus",
    category: "basic",
    keywords: ["divider", "hr", "separator", "分隔线", "分割线"],
    tags: ["divider", "separator", "line"],
    build: () => createDividerBlock(),
  },
  {
    type: "noteLink",
    icon: "FileText",
    category: "embed",
    keywords: ["note", "link", "page", "reference", "笔记", "笔记链接", "内链"],
    tags: ["note", "link", "internal"],
    build: () => createNoteLinkBlock(),
  },
  {
    type: "webLink",
    icon: "ExternalLink",
    category: "embed",
    keywords: ["web", "link", "url", "external", "网页", "网页链接", "外链"],
    tags: ["web", "link", "external"],
    build: () => createWebLinkBlock(),
  },
  // Blocks every writer expects beside the first twelve.
  {
    type: "quote",
    icon: "Quote",
    category: "basic",
    keywords: ["quote", "blockquote", "citation", "引用", "引文"],
    tags: ["quote", "text"],
    build: () => createQuoteBlock(),
  },
  {
    type: "code",
    icon: "Code",
    category: "basic",
    keywords: ["code", "snippet", "program", "代码", "代码块"],
    tags: ["code", "snippet"],
    build: () => createCodeBlock(),
  },
];

/** The official definitions, stamped with the moment the registry was created. */
export function officialComponents(createdAt: string): ComponentDefinition[] {
  return OFFICIAL_ENTRIES.map(({ type, icon, category, keywords, tags, build }) => ({
    id: `official-${type}`,
    type,
    name: `componentLibrary.components.${type}`,
    description: `componentLibrary.components.${type}Desc`,
    icon,
    category,
    source: "official",
    version: "1.0.0",
    author: "Vantelo",
    installed: true,
    enabled: true,
    keywords,
    tags,
    schema: build(),
    createdAt,
    updatedAt: createdAt,
  }));
}
