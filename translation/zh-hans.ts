<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Version: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Release Date: %1</source>
        <translation>发布日期：%1</translation>
    </message>
    <message>
        <source>For more information,</source>
        <translation>如需了解更多信息，</translation>
    </message>
    <message>
        <source>Copyright © 2026 Quenmark. All rights reserved.</source>
        <translation>Copyright © 2026 Quenmark. 保留所有权利。</translation>
    </message>
    <message>
        <source>Send Feedback</source>
        <translation>发送反馈</translation>
    </message>
    <message>
        <source>Tarnwick is the strongest yet easy-to-use video processing software. It provides you ultimate solution to convert videos, audio and DVDs; edit, transcode, compress and adjust video files; download online media content; record screen and webcam.</source>
        <translation>Tarnwick 是一款功能强大又简单易用的视频处理软件，为您提供一站式解决方案：转换视频、音频和 DVD；编辑、转码、压缩和调整视频文件；下载在线媒体内容；录制屏幕和摄像头。</translation>
    </message>
    <message>
        <source>support@pelodvd.example</source>
        <translation>support@pelodvd.example</translation>
    </message>
    <message>
        <source>support@marbleton.example</source>
        <translation>support@marbleton.example</translation>
    </message>
    <message>
        <source>support4k@marbleton.example</source>
        <translation>support4k@marbleton.example</translation>
    </message>
    <message>
        <source>support@quenmark.example</source>
        <translation>support@quenmark.example</translation>
    </message>
    <message>
        <source>https://www.pelodvd.example/tarnwick/</source>
        <translation>https://www.pelodvd.example/tarnwick/</translation>
    </message>
    <message>
        <source>https://www.marbleton.example/tarnwick/</source>
        <translation>https://www.marbleton.example/tarnwick/</translation>
    </message>
    <message>
        <source>https://www.marbleton.example/tarnwick-4k/</source>
        <translation>https://www.marbleton.example/tarnwick-4k/</translation>
    </message>
    <message>
        <source>https://www.quenmark.example/tarnwick/</source>
        <translation>https://www.quenmark.example/tarnwick/</translation>
    </message>
    <message>
        <source>Please visit: </source>
        <translation>请访问：</translation>
    </message>
    <message>
        <source>No mail client found on this machine.</source>
        <translation>未在本机上找到邮件客户端。</translation>
    </message>
</context>
<context>
    <name>AnalyseThread</name>
    <message>
        <source>Failed to analyze the input video link? Check possible causes and solutions &gt;</source>
        <translation>视频链接解析失败？查看可能的原因和解决方法 &gt;</translation>
    </message>
</context>
<context>
    <name>AtomicWrite</name>
    <message>
        <source>Could not save %1: %2</source>
        <translation>无法保存 %1：%2</translation>
    </message>
</context>
<context>
    <name>CNorVideoDlItem</name>
    <message>
        <source>Start Recording</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Order Recording</source>
        <translation>预约录制</translation>
    </message>
    <message>
        <source>Cancel order</source>
        <translation>取消预约</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Convert to mp3</source>
        <translation>转换为 MP3</translation>
    </message>
    <message>
        <source>Marbleton</source>
        <translation>Marbleton</translation>
    </message>
    <message>
        <source>Can&apos;t reserve download. Only 5 are allowed at one time.</source>
        <translation>无法预约下载，同时最多只能预约 5 个。</translation>
    </message>
    <message>
        <source>can&apos;t start to download,Only 5 are allowed at the same time.</source>
        <translation>无法开始下载，同时最多只能下载 5 个。</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>正在下载媒体文件。</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>确定要结束当前下载吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Change track will loss current downloaded data.</source>
        <translation>更换轨道将丢失当前已下载的数据。</translation>
    </message>
    <message>
        <source>continue to change?</source>
        <translation>是否继续更换？</translation>
    </message>
    <message>
        <source>subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source>the title information</source>
        <translation>标题信息</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>封面</translation>
    </message>
    <message>
        <source>%1, %2 and %3</source>
        <translation>%1、%2和%3</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1和%2</translation>
    </message>
    <message>
        <source>Finished without subtitles: the site&apos;s subtitle file could not be read</source>
        <translation>已完成，但没有字幕：无法读取网站的字幕文件</translation>
    </message>
    <message>
        <source>Finished without the cover: the site&apos;s cover picture could not be read</source>
        <translation>已完成，但没有封面：无法读取网站的封面图片</translation>
    </message>
    <message>
        <source>Finished without %1: adding failed</source>
        <translation>已完成，但没有%1：添加失败</translation>
    </message>
    <message>
        <source>Finished without %1: the download was cut short</source>
        <translation>已完成，但没有%1：下载中途中断</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <extracomment>Two sentences of a finished row, one after the other.</extracomment>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The first names of a list of four or more, one after the other.</extracomment>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>Finished without the %1 subtitles: what the site sent could not be read</source>
        <extracomment>%1: the names of the languages, &quot;German&quot; or &quot;German and French&quot;.</extracomment>
        <translation>已完成，但没有%1字幕：无法读取网站发送的文件</translation>
    </message>
    <message>
        <source>Finished without the %1 subtitles: the site did not send them</source>
        <extracomment>%1: the names of the languages, &quot;German&quot; or &quot;German and French&quot;.</extracomment>
        <translation>已完成，但没有%1字幕：网站未发送字幕</translation>
    </message>
    <message>
        <source>Finished without the cover: the site did not send it</source>
        <translation>已完成，但没有封面：网站未发送封面图片</translation>
    </message>
    <message>
        <source>Finished without %1: adding was interrupted</source>
        <translation>已完成，但没有%1：添加被中断</translation>
    </message>
</context>
<context>
    <name>CUxDlLog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Input Account</source>
        <translation>输入账号</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>账号：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>error more than 20.</source>
        <translation>错误超过 20 个。</translation>
    </message>
</context>
<context>
    <name>CUxDlTrackItem</name>
    <message>
        <source>Format: %1</source>
        <translation>格式：%1</translation>
    </message>
    <message>
        <source>Resolution: %1</source>
        <translation>分辨率：%1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>大小：%1</translation>
    </message>
</context>
<context>
    <name>CUxDlTracksListBox</name>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>所选轨道数量已超出上限！</translation>
    </message>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>请至少选择一个轨道！</translation>
    </message>
</context>
<context>
    <name>CUxSpecialBtn</name>
    <message>
        <source>Sign out</source>
        <translation>退出登录</translation>
    </message>
</context>
<context>
    <name>CUxSubStreamTrackItem</name>
    <message>
        <source>Track</source>
        <translation>轨道</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>内嵌</translation>
    </message>
    <message>
        <source>The built-in subtitle is fully loaded!</source>
        <translation>内嵌字幕已达上限！</translation>
    </message>
    <message>
        <source>External subtitle is fully loaded!</source>
        <translation>外挂字幕已达上限！</translation>
    </message>
    <message>
        <source>External picture subtitle is not supported!</source>
        <translation>不支持图形外挂字幕！</translation>
    </message>
</context>
<context>
    <name>CUxSubscribeDialog</name>
    <message>
        <source>Subscribe Urls</source>
        <translation>订阅网址</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>解析</translation>
    </message>
</context>
<context>
    <name>CUxTimeEdit</name>
    <message>
        <source>Current Time</source>
        <translation>当前时间</translation>
    </message>
</context>
<context>
    <name>CUxTracksListBox</name>
    <message>
        <source>Must choose at lest one track!</source>
        <translation>请至少选择一个轨道！</translation>
    </message>
    <message>
        <source>The chosen track has been beyond the number limit!</source>
        <translation>所选轨道数量已超出上限！</translation>
    </message>
    <message>
        <source>The chosen embedded subtitle has been beyond the number limit!</source>
        <translation>所选内嵌字幕数量已超出上限！</translation>
    </message>
    <message>
        <source>The chosen external subtitle has been beyond the number limit!</source>
        <translation>所选外挂字幕数量已超出上限！</translation>
    </message>
    <message>
        <source>Can not choose an unknown track!</source>
        <translation>不能选择未知轨道！</translation>
    </message>
    <message>
        <source>Not support the external picture subtitle!</source>
        <translation>不支持图形外挂字幕！</translation>
    </message>
    <message>
        <source>Cannot switch to unselected item!</source>
        <translation>无法切换到未选中的项目！</translation>
    </message>
</context>
<context>
    <name>CUxUpdate</name>
    <message>
        <source>Canceling check update</source>
        <translation>正在取消检查更新</translation>
    </message>
    <message>
        <source>Check failed!</source>
        <translation>检查失败！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>立即更新</translation>
    </message>
</context>
<context>
    <name>CYtbFirstLevelItem</name>
    <message>
        <source>[PRIVATE]</source>
        <translation>[私密]</translation>
    </message>
    <message>
        <source>[INVALID]</source>
        <translation>[无效]</translation>
    </message>
</context>
<context>
    <name>CYtbSecVideoLinkItem</name>
    <message>
        <source>loading...</source>
        <translation>正在加载...</translation>
    </message>
</context>
<context>
    <name>CYtbVideoInfoItem</name>
    <message>
        <source>Quality: %1 (%2)</source>
        <translation>画质：%1（%2）</translation>
    </message>
    <message>
        <source>Quality: %1</source>
        <translation>画质：%1</translation>
    </message>
    <message>
        <source>Extension: %1</source>
        <translation>扩展名：%1</translation>
    </message>
    <message>
        <source>Frame Rate: %1</source>
        <translation>帧率：%1</translation>
    </message>
    <message>
        <source>Bit Rate: %1</source>
        <translation>比特率：%1</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>大小：%1</translation>
    </message>
</context>
<context>
    <name>DownloaderForm</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Add Url</source>
        <translation>添加网址</translation>
    </message>
    <message>
        <source>Add Music</source>
        <translation>添加音乐</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Remove Finished</source>
        <translation>清空已完成</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>我的 YouTube 播放列表</translation>
    </message>
    <message>
        <source>Supported online video websites</source>
        <translation>支持的在线视频网站</translation>
    </message>
    <message>
        <source>Step 1. Click </source>
        <translation>第 1 步：点击 </translation>
    </message>
    <message>
        <source>to add Video by url.</source>
        <translation> 按网址添加视频。</translation>
    </message>
    <message>
        <source>Step2.Check and make setting for the added video files.</source>
        <translation>第 2 步：检查已添加的视频文件并进行设置。</translation>
    </message>
    <message>
        <source>Additional Tools:</source>
        <translation>其他工具：</translation>
    </message>
    <message>
        <source>Marbleton:</source>
        <translation>Marbleton：</translation>
    </message>
    <message>
        <source>Convert and process your video to mp3.</source>
        <translation>将视频转换处理为 MP3。</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>立即下载</translation>
    </message>
    <message>
        <source>Drovik:</source>
        <translation>Drovik：</translation>
    </message>
    <message>
        <source>Transfer video &amp; music between computer and iPhone.</source>
        <translation>在电脑和 iPhone 之间传输视频和音乐。</translation>
    </message>
    <message>
        <source>For private and Watch Later lists</source>
        <translation>用于私密视频和稍后观看列表</translation>
    </message>
    <message>
        <source>My YouTube Account</source>
        <translation>我的 YouTube 账号</translation>
    </message>
    <message>
        <source>Log in to download</source>
        <translation>登录后下载</translation>
    </message>
    <message>
        <source>Subscribe Urls</source>
        <translation>订阅网址</translation>
    </message>
    <message>
        <source>Output Folder: </source>
        <translation>输出文件夹：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>600+website</source>
        <translation>600+ 网站</translation>
    </message>
    <message>
        <source>https://www.marbleto.example/mp3-converter.html</source>
        <translation>https://www.marbleto.example/mp3-converter.html</translation>
    </message>
    <message>
        <source>https://www.drovik.example/iphone-transfer.html</source>
        <translation>https://www.drovik.example/iphone-transfer.html</translation>
    </message>
    <message>
        <source>Back to home page</source>
        <translation>返回主页</translation>
    </message>
    <message>
        <source>Add video</source>
        <translation>添加视频</translation>
    </message>
    <message>
        <source>Clean all</source>
        <translation>全部清空</translation>
    </message>
    <message>
        <source>Remove finished downloads</source>
        <translation>清空已完成的下载</translation>
    </message>
    <message>
        <source>Check for Upgrade</source>
        <translation>检查升级</translation>
    </message>
    <message>
        <source>Info!</source>
        <translation>提示！</translation>
    </message>
    <message>
        <source>There is no files available to download.</source>
        <translation>没有可下载的文件。</translation>
    </message>
    <message>
        <source>you can click the button &apos;Add&apos; to add some files.</source>
        <translation>您可以点击“添加”按钮添加文件。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>The media file is being downloaded.</source>
        <translation>正在下载媒体文件。</translation>
    </message>
    <message>
        <source>Do you really want to end the current download?</source>
        <translation>确定要结束当前下载吗？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Do you still want to end the download and clear the list?</source>
        <translation>仍要结束下载并清空列表吗？</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>以下文件下载失败</translation>
    </message>
    <message>
        <source>Something wrong with the download line, it may be the network problem or the chosen media track no longer exists on the website. Please check and try it one more time.</source>
        <translation>下载线路出现问题，可能是网络故障，或所选媒体轨道在网站上已不存在。请检查后重试。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>There&apos;re more than %1 downloading tasks!</source>
        <translation>下载任务已超过 %1 个！</translation>
    </message>
    <message>
        <source>We will try add as many tasks as possible, or clear the completed tasks and then add new ones.</source>
        <translation>我们将尽可能多地添加任务，您也可以先清空已完成的任务，再添加新任务。</translation>
    </message>
    <message>
        <source>Clean Completed And Add</source>
        <translation>清空已完成并添加</translation>
    </message>
    <message>
        <source>Add directly</source>
        <translation>直接添加</translation>
    </message>
    <message>
        <source>Connections Conflicted</source>
        <translation>链接冲突</translation>
    </message>
    <message>
        <source>You can only choose to add live connections file or non live connections.</source>
        <translation>只能添加直播链接或非直播链接，不能同时添加。</translation>
    </message>
    <message>
        <source>which one would you want to add?</source>
        <translation>您要添加哪一种？</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Non Live</source>
        <translation>非直播</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Alert</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>This video was not successfully loaded.</source>
        <translation>该视频未能成功加载。</translation>
    </message>
    <message>
        <source>%1 — no space left on the drive</source>
        <translation>%1 — 磁盘空间已满</translation>
    </message>
    <message>
        <source>%1 — the output folder is read-only</source>
        <translation>%1 — 输出文件夹为只读</translation>
    </message>
    <message>
        <source>%1 — the output folder is missing</source>
        <translation>%1 — 输出文件夹不存在</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the output folder</source>
        <translation>%1 — 没有写入输出文件夹的权限</translation>
    </message>
    <message>
        <source>%1 — the settings folder is read-only</source>
        <translation>%1 — 设置文件夹为只读</translation>
    </message>
    <message>
        <source>%1 — the settings folder is missing</source>
        <translation>%1 — 设置文件夹不存在</translation>
    </message>
    <message>
        <source>%1 — no permission to write to the settings folder</source>
        <translation>%1 — 没有写入设置文件夹的权限</translation>
    </message>
    <message>
        <source>%1 — no space left on the settings folder&apos;s drive</source>
        <translation>%1 — 设置文件夹所在的磁盘空间已满</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is missing</source>
        <translation>%1 — 无法启动下载引擎：找不到该程序</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: no permission to run it</source>
        <translation>%1 — 无法启动下载引擎：没有运行权限</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started: it is not a program this computer can run</source>
        <translation>%1 — 无法启动下载引擎：这不是此计算机可以运行的程序</translation>
    </message>
    <message>
        <source>%1 — the downloader could not be started</source>
        <translation>%1 — 无法启动下载引擎</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length under a minute, in seconds.</extracomment>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete: it ends at %2 of %3</source>
        <translation>%1 — 文件下载不完整：只到 %2（共 %3）</translation>
    </message>
    <message>
        <source>%1 — the file is incomplete</source>
        <translation>%1 — 文件下载不完整</translation>
    </message>
    <message>
        <source>%1 — the file is damaged and cannot be read</source>
        <translation>%1 — 文件已损坏，无法读取</translation>
    </message>
    <message>
        <source>%1 — a part of the video is missing on the site</source>
        <translation>%1 — 网站上缺少该视频的一部分</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is missing</source>
        <translation>%1 — 无法启动用于合并和转换文件的 ffmpeg：找不到该程序</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: no permission to run it</source>
        <translation>%1 — 无法启动用于合并和转换文件的 ffmpeg：没有运行权限</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started: it is not a program this computer can run</source>
        <translation>%1 — 无法启动用于合并和转换文件的 ffmpeg：这不是此计算机可以运行的程序</translation>
    </message>
    <message>
        <source>%1 — ffmpeg, which joins and converts the files, could not be started</source>
        <translation>%1 — 无法启动用于合并和转换文件的 ffmpeg</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is missing</source>
        <translation>%1 — 无法启动用来启动下载引擎的辅助程序 tarnwick-exec：找不到该程序</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: no permission to run it</source>
        <translation>%1 — 无法启动用来启动下载引擎的辅助程序 tarnwick-exec：没有运行权限</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is not a program this computer can run</source>
        <translation>%1 — 无法启动用来启动下载引擎的辅助程序 tarnwick-exec：这不是此计算机可以运行的程序</translation>
    </message>
    <message>
        <source>%1 — tarnwick-exec, the helper that starts the downloader, could not be started</source>
        <translation>%1 — 无法启动用来启动下载引擎的辅助程序 tarnwick-exec</translation>
    </message>
    <message>
        <source>Each file above names what went wrong on this computer. Please put that right, then download the files again.</source>
        <translation>每个文件后面都注明了这台计算机上的问题。请先解决这些问题，然后重新下载这些文件。</translation>
    </message>
    <message>
        <source>Each file above names what went wrong. Where a part of a video is missing on the site, downloading it again now will not bring it back: please try again later or choose another format.</source>
        <translation>每个文件后面都注明了出现的问题。如果网站上缺少视频的一部分，现在重新下载也无法补回。请稍后重试，或选择其他格式。</translation>
    </message>
    <message>
        <source>%1 — the video is no longer on the page</source>
        <translation>%1 — 该视频已不在页面上</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: %2</source>
        <translation>%1 — 合并画面和声音失败：%2</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed</source>
        <translation>%1 — 合并画面和声音失败</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: %2</source>
        <translation>%1 — 生成 MP3 失败：%2</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed</source>
        <translation>%1 — 生成 MP3 失败</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed: %2</source>
        <translation>%1 — 添加元数据失败：%2</translation>
    </message>
    <message>
        <source>%1 — adding the metadata failed</source>
        <translation>%1 — 添加元数据失败</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed: %2</source>
        <translation>%1 — 添加缩略图失败：%2</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail failed</source>
        <translation>%1 — 添加缩略图失败</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed: %2</source>
        <translation>%1 — 添加字幕失败：%2</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles failed</source>
        <translation>%1 — 添加字幕失败</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed: %2</source>
        <translation>%1 — 下载后的处理步骤失败：%2</translation>
    </message>
    <message>
        <source>%1 — a step after the download failed</source>
        <translation>%1 — 下载后的处理步骤失败</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound failed: the site&apos;s file is damaged</source>
        <translation>%1 — 合并画面和声音失败：网站的文件已损坏</translation>
    </message>
    <message>
        <source>%1 — making the MP3 failed: the site&apos;s file is damaged</source>
        <translation>%1 — 生成 MP3 失败：网站的文件已损坏</translation>
    </message>
    <message>
        <source>Each file above names what went wrong.</source>
        <translation>每个文件后面都注明了出现的问题。</translation>
    </message>
    <message>
        <source>Where it went wrong on this computer, please put that right, then download again.</source>
        <translation>如果问题出在这台计算机上，请先解决，然后重新下载。</translation>
    </message>
    <message>
        <source>Where a part is missing on the site, please try again later or choose another format.</source>
        <translation>如果网站上缺少一部分，请稍后重试，或选择其他格式。</translation>
    </message>
    <message>
        <source>Where a video is no longer on the page, please analyse the page again to see what it lists now.</source>
        <translation>如果视频已不在页面上，请重新解析该页面，查看它现在列出的内容。</translation>
    </message>
    <message>
        <source>Where a step after the download failed, please choose another format: this one fails the same way again.</source>
        <translation>如果下载后的处理步骤失败，请选择其他格式。使用此格式仍会以同样的方式失败。</translation>
    </message>
    <message>
        <source>Where no cause is named, or a file came incomplete or damaged, please check the network and try again.</source>
        <translation>如果未注明原因，或文件下载后不完整或已损坏，请检查网络后重试。</translation>
    </message>
    <message>
        <source>%1 — the downloader stopped unexpectedly</source>
        <translation>%1 — 下载引擎意外停止</translation>
    </message>
    <message>
        <source>Where the downloader stopped unexpectedly, please try again.</source>
        <translation>如果下载引擎意外停止，请重试。</translation>
    </message>
    <message>
        <source>%1 — joining the picture and the sound was interrupted</source>
        <translation>%1 — 合并画面和声音被中断</translation>
    </message>
    <message>
        <source>%1 — making the MP3 was interrupted</source>
        <translation>%1 — 生成 MP3 被中断</translation>
    </message>
    <message>
        <source>%1 — adding the metadata was interrupted</source>
        <translation>%1 — 添加元数据被中断</translation>
    </message>
    <message>
        <source>%1 — adding the thumbnail was interrupted</source>
        <translation>%1 — 添加缩略图被中断</translation>
    </message>
    <message>
        <source>%1 — adding the subtitles was interrupted</source>
        <translation>%1 — 添加字幕被中断</translation>
    </message>
    <message>
        <source>%1 — a step after the download was interrupted</source>
        <translation>%1 — 下载后的处理步骤被中断</translation>
    </message>
    <message>
        <source>Where a step after the download was interrupted, please download the file again.</source>
        <translation>如果下载后的处理步骤被中断，请重新下载该文件。</translation>
    </message>
    <message>
        <source>%1 — the page changed since it was analysed: analyse it again</source>
        <translation>%1 — 页面在解析后已更改：请重新解析</translation>
    </message>
    <message>
        <source>Where the page changed since it was analysed, please analyse it again and choose the video there.</source>
        <translation>如果页面在解析后已更改，请重新解析该页面，并在其中选择视频。</translation>
    </message>
    <message>
        <source>%1 — the page is no longer on the site</source>
        <translation>%1 — 该页面已不在网站上</translation>
    </message>
    <message>
        <source>%1 — the file on the site is not shown to be the one this download began with: analyse its page again</source>
        <translation>%1 — 无法确认网站上的文件就是开始下载时的文件：请重新解析其页面</translation>
    </message>
    <message>
        <source>Where a page is no longer on the site, please check its address in a web browser; what came of its video is kept.</source>
        <translation>如果页面已不在网站上，请在浏览器中检查其地址；已下载的视频部分会被保留。</translation>
    </message>
    <message>
        <source>Where a file on the site is not shown to be the one its download began with, please analyse its page again and download it from there; what came of it is kept.</source>
        <translation>如果无法确认网站上的文件就是开始下载时的文件，请重新解析其页面并从那里下载；已收到的部分会被保留。</translation>
    </message>
</context>
<context>
    <name>DownloadingStore</name>
    <message>
        <source>The list of unfinished downloads could not be read whole. Downloads that came back from it: %1. The list as it was is kept at %2.</source>
        <translation>无法完整读取未完成的下载列表。已恢复的下载：%1 个。原列表保存在 %2。</translation>
    </message>
</context>
<context>
    <name>DownloadingWriter</name>
    <message>
        <source>Could not save the details of new downloads in %1: %2. The downloads themselves are kept in the list of unfinished downloads.</source>
        <translation>无法将新下载的详细信息保存到 %1：%2。下载本身仍保留在未完成的下载列表中。</translation>
    </message>
</context>
<context>
    <name>ErrorDialog</name>
    <message>
        <source>Error!</source>
        <translation>错误！</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>复制文件</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Tip:</source>
        <translation>提示：</translation>
    </message>
    <message>
        <source>Open Mailbox</source>
        <translation>打开邮箱</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Tarnwick didn&apos;t work properly, files below contains the error infomation.Please send the files to our Support Team. Your help will make our product better, Thank you!</source>
        <translation>Tarnwick 未能正常运行，以下文件包含错误信息。请将这些文件发送给我们的技术支持团队。您的帮助将使我们的产品更好，谢谢！</translation>
    </message>
    <message>
        <source>support@pelodvd.example</source>
        <translation>support@pelodvd.example</translation>
    </message>
    <message>
        <source>support@marbleton.example</source>
        <translation>support@marbleton.example</translation>
    </message>
    <message>
        <source>support4k@marbleton.example</source>
        <translation>support4k@marbleton.example</translation>
    </message>
    <message>
        <source>support@quenmark.example</source>
        <translation>support@quenmark.example</translation>
    </message>
    <message>
        <source>1. Please send the files to </source>
        <translation>1. 请将文件发送至 </translation>
    </message>
    <message>
        <source>2. You can push the button &amp;quot;Open Mailbox&amp;quot; to open your mail client on this computer, if you don&apos;t have a mail client, please send the files manually.</source>
        <translation>2. 您可以点击“打开邮箱”按钮打开本机的邮件客户端；如果没有邮件客户端，请手动发送文件。</translation>
    </message>
    <message>
        <source>Tips: please add attachment %1%2%3to us.</source>
        <translation>提示：请将附件 %1%2%3发送给我们。</translation>
    </message>
    <message>
        <source>Program didn&apos;t work properly</source>
        <translation>程序未能正常运行</translation>
    </message>
</context>
<context>
    <name>FileListDialog</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Failed to download the files below</source>
        <translation>以下文件下载失败</translation>
    </message>
    <message>
        <source>Encrypted video can&apos;t be converted, but you can still convert other videos.</source>
        <translation>加密视频无法转换，但您仍可以转换其他视频。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
</context>
<context>
    <name>LoadingWidget</name>
    <message>
        <source>Stop
Analyzing</source>
        <translation>停止
解析</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quenmark - Downloader</source>
        <translation>Quenmark - 下载器</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Check Update</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>更改语言</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>更改语言后程序将重新启动。如果确定要更改，请点击“继续”按钮。</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1/help.html</source>
        <translation>%1/help.html</translation>
    </message>
</context>
<context>
    <name>MsgDialog</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Job has been completed. The computer will be shut down after &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; sec.</source>
        <translation>任务已完成。计算机将在 &lt;span style=&quot;color:#ff0000&quot;&gt;%1&lt;/span&gt; 秒后关机。</translation>
    </message>
</context>
<context>
    <name>PNLabel</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Automatic shutdown</source>
        <translation>自动关机</translation>
    </message>
    <message>
        <source>Shutdown Now</source>
        <translation>立即关机</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>File Format:</source>
        <translation>文件格式：</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>视频编码：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>帧率：</translation>
    </message>
    <message>
        <source>Same as Source</source>
        <translation>与源相同</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>音频编码：</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>采样率：</translation>
    </message>
    <message>
        <source>Audio BitRate:</source>
        <translation>音频比特率：</translation>
    </message>
    <message>
        <source>Highest Resolution</source>
        <translation>最高分辨率</translation>
    </message>
</context>
<context>
    <name>SettingDialog_Downloader</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Changing Language</source>
        <translation>更改语言</translation>
    </message>
    <message>
        <source>Program will restart after changing language, If you are sure to change, please click &quot;Continue&quot; button.</source>
        <translation>更改语言后程序将重新启动。如果确定要更改，请点击“继续”按钮。</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>选择输出文件夹</translation>
    </message>
</context>
<context>
    <name>SettingPage_Downloader</name>
    <message>
        <source>language:   </source>
        <translation>语言：   </translation>
    </message>
    <message>
        <source>Open the output folder when the job is completed.</source>
        <translation>任务完成后打开输出文件夹</translation>
    </message>
    <message>
        <source>Shut down computer when the job is completed.</source>
        <translation>任务完成后关闭计算机</translation>
    </message>
    <message>
        <source>Notify me when new version is available.</source>
        <translation>有新版本时通知我</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is gone</source>
        <translation>解析订阅列表中已下载但文件已不存在的项目</translation>
    </message>
    <message>
        <source>Analyse downloaded items in subscriptions whose file is still on disk</source>
        <translation>解析订阅列表中已下载且文件仍然存在的项目</translation>
    </message>
    <message>
        <source>Output Folder:   </source>
        <translation>输出文件夹：   </translation>
    </message>
    <message>
        <source>Default Movie Format:   </source>
        <translation>默认视频格式：   </translation>
    </message>
    <message>
        <source>Default Resolution:   </source>
        <translation>默认分辨率：   </translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>代理服务器：</translation>
    </message>
    <message>
        <source>Proxy Port:</source>
        <translation>代理端口：</translation>
    </message>
    <message>
        <source>Enable Proxy</source>
        <translation>启用代理</translation>
    </message>
</context>
<context>
    <name>UrlAnalyserDialog</name>
    <message>
        <source>Video URL: </source>
        <translation>视频网址：</translation>
    </message>
    <message>
        <source>My watch later playlist</source>
        <translation>我的稍后观看列表</translation>
    </message>
    <message>
        <source>My YouTube playlist</source>
        <translation>我的 YouTube 播放列表</translation>
    </message>
    <message>
        <source>Analyse</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>Download the playlist if the URL refers to a video and a playlist</source>
        <translation>如果网址同时指向视频和播放列表，则下载播放列表</translation>
    </message>
    <message>
        <source>Step 1. Open browser to get the video URL.</source>
        <translation>第 1 步：打开浏览器，获取视频网址。</translation>
    </message>
    <message>
        <source>Step 2. Click Paste URL &amp; Analyze button.</source>
        <translation>第 2 步：点击“粘贴网址并解析”按钮。</translation>
    </message>
    <message>
        <source>Step 3. Choose output resolution and format,then hit &quot;Download&quot;.</source>
        <translation>第 3 步：选择输出分辨率和格式，然后点击“下载”。</translation>
    </message>
    <message>
        <source>My Social Media Account</source>
        <translation>我的社交媒体账号</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>TIP:If your input is a live video, you can continue to set Start Time,Duration and record.</source>
        <translation>提示：如果输入的是直播视频，您可以继续设置开始时间、时长并录制。</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Audio Language:</source>
        <translation>音频语言：</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>字幕</translation>
    </message>
    <message>
        <source> Searching subtitle...</source>
        <translation> 正在搜索字幕...</translation>
    </message>
    <message>
        <source>Subtitles:</source>
        <translation>字幕：</translation>
    </message>
    <message>
        <source>Cannot find any subtitle.</source>
        <translation>找不到任何字幕。</translation>
    </message>
    <message>
        <source>This video has been downloaded,you can open folder to find the video or analyse to redownload.</source>
        <translation>该视频已下载，您可以打开文件夹查找视频，或重新解析以再次下载。</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>not get media data.</source>
        <translation>未获取到媒体数据。</translation>
    </message>
    <message>
        <source>This video link is being analyzed.</source>
        <translation>正在解析此视频链接。</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Download Full Playlist</source>
        <translation>下载整个播放列表</translation>
    </message>
    <message>
        <source>there is invaild url</source>
        <translation>存在无效网址</translation>
    </message>
    <message>
        <source>Apply Change to All</source>
        <translation>全部应用</translation>
    </message>
    <message>
        <source>Download Selected Videoes</source>
        <translation>下载所选视频</translation>
    </message>
    <message>
        <source>No subtitle</source>
        <translation>无字幕</translation>
    </message>
    <message>
        <source>Download Selected Videos</source>
        <translation>下载所选视频</translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>正在停止</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>正在初始化</translation>
    </message>
    <message>
        <source>Analysis Failed</source>
        <translation>解析失败</translation>
    </message>
    <message>
        <source>Would you like to analyze again?</source>
        <translation>是否重新解析？</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>%1&apos;s playlist</source>
        <translation>%1 的播放列表</translation>
    </message>
    <message>
        <source>Incorrect account / password or authentication error!(logining on the website may solve the authentication error)!</source>
        <translation>账号/密码错误或身份验证出错！（在网站上登录一次可能会解决身份验证错误）</translation>
    </message>
    <message>
        <source>This video is private. If your account has authority to watch, please login.</source>
        <translation>该视频为私密视频。如果您的账号有观看权限，请登录。</translation>
    </message>
    <message>
        <source>This playlist is private. If your account has authority to watch, please login.</source>
        <translation>该播放列表为私密列表。如果您的账号有观看权限，请登录。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>There is an invalid url in the list.</source>
        <translation>列表中有一个无效网址。</translation>
    </message>
    <message>
        <source>There are %1 invalid urls in the list.</source>
        <translation>列表中有 %1 个无效网址。</translation>
    </message>
    <message>
        <source>The analyzed item is a live video.</source>
        <translation>解析的项目是直播视频。</translation>
    </message>
    <message>
        <source>The analysis result will change to video mode.</source>
        <translation>解析结果将切换为视频模式。</translation>
    </message>
    <message>
        <source>%1 &apos;s %2 watch later playlist</source>
        <translation>%1 的 %2 稍后观看列表</translation>
    </message>
    <message>
        <source>%1&apos;s %2 watch later playlist</source>
        <translation>%1 的 %2 稍后观看列表</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>No video/audio is selected. Would you like to continue to quit?</source>
        <translation>未选择任何视频/音频。仍要退出吗？</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>This video analyse failed,click &apos;analyse&apos; to redownload.</source>
        <translation>该视频解析失败，请点击“解析”重新下载。</translation>
    </message>
    <message>
        <source>This video has been downloaded before,but not found, clicked &apos;analyse&apos; to redownload.</source>
        <translation>该视频之前已下载，但未找到文件，请点击“解析”重新下载。</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>显示全部</translation>
    </message>
    <message>
        <source>Searching subtitle...</source>
        <translation>正在搜索字幕...</translation>
    </message>
    <message>
        <source>/support/youtube-downloader-troubleshooting.html</source>
        <translation>/support/youtube-downloader-troubleshooting.html</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Paste URL &amp; Analyse</source>
        <translation>粘贴网址并解析</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>订阅</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>VideoPlay</name>
    <message>
        <source>DVD playback error or media file is too short.</source>
        <translation>DVD 播放错误或媒体文件过短。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>YoutubeAccount</name>
    <message>
        <source>Account:</source>
        <translation>账号：</translation>
    </message>
    <message>
        <source>YouTube Account</source>
        <translation>YouTube 账号</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Input password</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Remember the password</source>
        <translation>记住密码</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>解析</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>YoutubePrivate</name>
    <message>
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>无标题</translation>
    </message>
    <message>
        <source>Invalid</source>
        <translation>无效</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>个视频</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>个视频</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>YtbUpgradeDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Updating the URL analysis engine is needed if you want to download the latest videos from YouTube or other video sites. Please wait until the update finished.</source>
        <translation>如果要从 YouTube 或其他视频网站下载最新视频，需要更新网址解析引擎。请耐心等待更新完成。</translation>
    </message>
    <message>
        <source>Program update is needed for the new downloader engine. Please click &quot;Update&quot; to download the newest version or you can click &quot;Continue&quot; to work with the current engine.</source>
        <translation>新的下载引擎需要更新程序。请点击“更新”下载最新版本，或点击“继续”使用当前引擎。</translation>
    </message>
</context>
<context>
    <name>checkUpdate</name>
    <message>
        <source>Checking for updates</source>
        <translation>正在检查更新</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>livevideoform</name>
    <message>
        <source>Select output format</source>
        <translation>选择输出格式</translation>
    </message>
    <message>
        <source>Start Time:</source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>时长：</translation>
    </message>
</context>
<context>
    <name>mediadlitemform</name>
    <message>
        <source>Select output format</source>
        <translation>选择输出格式</translation>
    </message>
</context>
</TS>
