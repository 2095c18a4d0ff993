package vantor.android.membership;

import vantor.bridge.membership.FindInstalledAppsCallbackProxy.UnityProxy;

/** The maker's apps a member has installed. */
public final class FindInstalledAppsCommand extends MembershipCommand<FindInstalledAppsCommand, UnityProxy> {
    private final Member member;

    public FindInstalledAppsCommand(Member member) {
        super(UnityProxy.class);
        this.member = member;
    }

    public Member getMember() { return member; }

    @Override
    public void execute() {
        run(o -> {
            String apps = json(service().installedApps(member));
            return (p, t, i, c, e) -> p.onFindInstalledApps(t, i, apps, NONE, c, e);
        }, (p, t, i, c, e) -> p.onFindInstalledApps(t, i, EMPTY, NONE, c, e));
    }
}
