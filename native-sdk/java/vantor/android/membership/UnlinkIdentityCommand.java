package vantor.android.membership;

import vantor.bridge.membership.UnlinkIdentityCallbackProxy.UnityProxy;

/** Unlinks an identity from the current member, which keeps at least one. */
public final class UnlinkIdentityCommand extends MembershipCommand<UnlinkIdentityCommand, UnityProxy> {
    private final Identity identity;

    public UnlinkIdentityCommand(Identity identity) {
        super(UnityProxy.class);
        this.identity = identity;
    }

    public Identity getIdentity() { return identity; }

    @Override
    void checkArguments() {
        require(identity != null, "UnlinkIdentityCommand needs an identity");
    }

    @Override
    public void execute() {
        run(o -> {
            service().unlink(identity);
            return (p, t, i, c, e) -> p.onUnlinkIdentity(t, i, c, e);
        }, (p, t, i, c, e) -> p.onUnlinkIdentity(t, i, c, e));
    }
}
