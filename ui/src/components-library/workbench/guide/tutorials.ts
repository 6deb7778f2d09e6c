// The seven short tutorials of the guide panel. Like the reference, their
// contents are Chinese in both languages and only the titles are translated
// (dictionary keys under developerTools.docs.tutorials). Every ```json sample
// is a complete node that a test renders through the workbench preview.
import {
  Database,
  Eye,
  Lightbulb,
  MousePointer,
  Palette,
  Repeat,
  Zap,
  type LucideIcon,
} from "lucide-react";

export type TutorialKey =
  "intro" | "styles" | "data" | "events" | "loop" | "condition" | "bestPractices";

export interface Tutorial {
  key: TutorialKey;
  icon: LucideIcon;
  /** Guide text: paragraphs, "- " lists, "|" tables and fenced code. */
  content: string;
}

const intro = `组件用 JSON 描述，不需要编写界面代码：渲染引擎读取 JSON，把它变成界面元素。

最小的组件：

\`\`\`json
{
  "element": "div",
  "children": ["Hello, Vantelo!"]
}
\`\`\`

加上类名，让它好看一些：

\`\`\`json
{
  "element": "div",
  "style": { "className": "p-4 rounded-lg bg-card border border-border text-foreground" },
  "children": ["Hello, Vantelo!"]
}
\`\`\`

常用元素可以用别名：\`box\`（div）、\`text\`（span）、\`input\`、\`button\`。

\`\`\`json
{
  "element": "box",
  "style": { "className": "flex items-center gap-2" },
  "children": [
    { "element": "text", "children": ["名字"] },
    { "element": "input", "props": { "placeholder": "请输入" } },
    { "element": "button", "children": ["确定"] }
  ]
}
\`\`\``;

const styles = `在 \`style.className\` 中写 Tailwind CSS 类名：

\`\`\`json
{
  "element": "div",
  "style": { "className": "p-4 rounded-lg shadow-sm bg-card text-card-foreground" },
  "children": ["卡片"]
}
\`\`\`

特殊的取值可以写在 \`style.inline\` 中（属性名用驼峰写法）。它只在预览中生效，页面上不应用：

\`\`\`json
{
  "element": "div",
  "style": {
    "className": "p-4 rounded-lg",
    "inline": { "backgroundColor": "#0ea5e9", "color": "#ffffff" }
  },
  "children": ["自定义颜色"]
}
\`\`\`

注意：任意值类名（如 \`text-[#fff]\`）在预览中会即时编译，但它们不随主题变化；请优先使用预定义类名（如 \`text-white\`）或主题类。

条件类名写在 \`style.conditional\` 中，条件为真时加上对应的类：

\`\`\`json
{
  "element": "button",
  "id": "toggle-style",
  "data": { "active": false },
  "style": {
    "className": "px-3 py-1 rounded-md",
    "conditional": [
      { "condition": "data.active", "className": "bg-primary text-primary-foreground" },
      { "condition": "!data.active", "className": "bg-muted text-muted-foreground" }
    ]
  },
  "events": { "click": "data.active = !data.active" },
  "children": ["切换"]
}
\`\`\`

主题类会随浅色 / 深色主题变化：\`bg-background\`、\`bg-card\`、\`text-foreground\`、\`text-muted-foreground\`、\`border-border\`。`;

const data = `在 \`data\` 中声明状态，用 \`\${}\` 绑定到界面：

\`\`\`json
{
  "element": "div",
  "id": "price-demo",
  "style": { "className": "space-y-1" },
  "data": { "product": "笔记本", "price": 12.5, "quantity": 4 },
  "children": [
    { "element": "box", "children": ["商品：\${data.product}"] },
    { "element": "box", "children": ["单价：\${data.price}"] },
    { "element": "box", "children": ["总价：\${(data.price * data.quantity).toFixed(2)}"] }
  ]
}
\`\`\`

表达式里可以计算：乘法 \`data.price * data.quantity\`，保留两位小数 \`.toFixed(2)\`。`;

const events = `常用事件：

- \`change\`：文本框、复选框、单选框的值改变
- \`input\`：文本框输入（页面上不重绘）
- \`click\`：点击
- \`focus\` / \`blur\`：获得 / 失去焦点
- \`keydown\` / \`keyup\`：按键（页面上可读 \`event.key\`）

计数器：

\`\`\`json
{
  "element": "div",
  "id": "counter-demo",
  "style": { "className": "flex items-center gap-3" },
  "data": { "count": 0 },
  "children": [
    {
      "element": "button",
      "style": { "className": "px-3 py-1 rounded-md bg-muted" },
      "events": { "click": "data.count = data.count - 1" },
      "children": ["-"]
    },
    { "element": "text", "style": { "className": "text-lg font-medium" }, "children": ["\${data.count}"] },
    {
      "element": "button",
      "style": { "className": "px-3 py-1 rounded-md bg-primary text-primary-foreground" },
      "events": { "click": "data.count = data.count + 1" },
      "children": ["+"]
    }
  ]
}
\`\`\`

文本输入：

\`\`\`json
{
  "element": "div",
  "id": "input-demo",
  "data": { "text": "" },
  "children": [
    {
      "element": "input",
      "props": { "value": "\${data.text}", "placeholder": "输入文字" },
      "events": { "change": "data.text = event.target.value" }
    },
    { "element": "text", "children": ["你输入了：\${data.text}"] }
  ]
}
\`\`\`

列表操作：

\`\`\`text
data.items.push({ id: $newId, text: '新项目', done: false })
data.items.splice(idx, 1)
data.items[idx].done = !item.done
\`\`\`

注意：
- 文本框用 \`change\` 或 \`input\`，两者都在每次按键时触发；页面上需要实时显示输入内容时用 \`change\`
- 复选框和单选框用 \`change\`
- 交互组件的根节点必须有 \`id\`
- 工作台预览只应用字段赋值，列表操作在页面上生效`;

const loop = `\`loop\` 的成员：\`items\`（列表表达式）、\`itemName\`（默认 \`item\`）、\`indexName\`（默认 \`index\`，写成 \`idx\` 后预览和页面都能用）。

循环中可用：\`item\`、\`idx\` / \`$index\`、\`$first\`、\`$last\`。

完整的待办列表：

\`\`\`json
{
  "element": "div",
  "id": "todo-list",
  "style": { "className": "space-y-2" },
  "data": {
    "newText": "",
    "items": [
      { "id": "1", "text": "写组件", "done": true },
      { "id": "2", "text": "写文档", "done": false }
    ]
  },
  "children": [
    {
      "element": "div",
      "style": { "className": "flex items-center gap-2" },
      "loop": { "items": "data.items", "itemName": "item", "indexName": "idx" },
      "children": [
        {
          "element": "input",
          "props": { "type": "checkbox", "checked": "\${item.done}" },
          "events": { "change": "data.items[idx].done = event.target.checked" }
        },
        {
          "element": "text",
          "style": { "className": "\${item.done ? 'line-through text-muted-foreground' : 'text-foreground'}" },
          "children": ["\${item.text}"]
        },
        {
          "element": "button",
          "events": { "click": "data.items.splice(idx, 1)" },
          "children": ["删除"]
        }
      ]
    },
    {
      "element": "div",
      "style": { "className": "flex gap-2" },
      "children": [
        {
          "element": "input",
          "props": { "value": "\${data.newText}", "placeholder": "新的待办" },
          "events": { "change": "data.newText = event.target.value" }
        },
        {
          "element": "button",
          "events": { "click": "data.items.push({ id: $newId, text: data.newText, done: false })" },
          "children": ["添加"]
        }
      ]
    }
  ]
}
\`\`\`

在工作台预览中添加、删除和勾选不会改变列表（预览只应用字段赋值）；把组件放到页面上即可使用。`;

const condition = `\`condition\` 可以是布尔值、比较或组合条件：

\`\`\`text
data.visible
data.count > 0
data.loggedIn && data.isAdmin
data.role === 'admin' || data.role === 'owner'
data.items.length > 0
\`\`\`

条件类名：在类名里用条件运算：

\`\`\`text
"\${data.active ? 'bg-primary' : 'bg-muted'}"
\`\`\`

状态徽章，显示三种状态之一：

\`\`\`json
{
  "element": "div",
  "id": "status-demo",
  "style": { "className": "flex items-center gap-2" },
  "data": { "status": "pending" },
  "children": [
    {
      "element": "text",
      "condition": "data.status === 'pending'",
      "style": { "className": "px-2 py-0.5 rounded-full text-xs bg-yellow-100 text-yellow-800" },
      "children": ["待处理"]
    },
    {
      "element": "text",
      "condition": "data.status === 'active'",
      "style": { "className": "px-2 py-0.5 rounded-full text-xs bg-green-100 text-green-800" },
      "children": ["进行中"]
    },
    {
      "element": "text",
      "condition": "data.status === 'done'",
      "style": { "className": "px-2 py-0.5 rounded-full text-xs bg-muted text-muted-foreground" },
      "children": ["已完成"]
    },
    {
      "element": "button",
      "events": { "click": "data.status = data.status === 'pending' ? 'active' : (data.status === 'active' ? 'done' : 'pending')" },
      "children": ["切换"]
    }
  ]
}
\`\`\``;

const bestPractices = `五条原则：

- 保持简单：一个组件只做一件事
- 使用语义颜色类：\`bg-card\`、\`text-foreground\`、\`border-border\` 会随主题变化
- 把 \`data\` 按用途分组，如 \`{ "form": { "name": "" }, "ui": { "open": false } }\`
- 间距统一：用 \`space-y-*\` 和 \`gap-*\`
- 用不同的数据状态试一试：空列表、很长的文字、零和负数

\`\`\`json
{
  "element": "div",
  "id": "best-practice",
  "style": { "className": "space-y-3 p-4 rounded-lg border border-border bg-card" },
  "data": { "form": { "name": "小明" }, "ui": { "expanded": true } },
  "children": [
    { "element": "text", "style": { "className": "font-medium text-foreground" }, "children": ["\${data.form.name}"] },
    {
      "element": "box",
      "condition": "data.ui.expanded",
      "style": { "className": "text-sm text-muted-foreground" },
      "children": ["详细信息"]
    }
  ]
}
\`\`\``;

export const tutorials: readonly Tutorial[] = [
  { key: "intro", icon: Lightbulb, content: intro },
  { key: "styles", icon: Palette, content: styles },
  { key: "data", icon: Database, content: data },
  { key: "events", icon: MousePointer, content: events },
  { key: "loop", icon: Repeat, content: loop },
  { key: "condition", icon: Eye, content: condition },
  { key: "bestPractices", icon: Zap, content: bestPractices },
];
