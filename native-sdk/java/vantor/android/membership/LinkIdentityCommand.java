package vantor.android.membership;

import vantor.bridge.membership.LinkIdentityCallbackProxy.UnityProxy;

/** Links an identity to the current member; one that another member has is an IdentityAlreadyTakenException. */
public final class LinkIdentityCommand extends MembershipCommand<LinkIdentityCommand, UnityProxy> {
    private final Identity identity;

    public LinkIdentityCommand(Identity identity) {
        super(UnityProxy.class);
        this.identity = identity;
    }

    public Identity getIdentity() { return identity; }

    @Override
    void checkArguments() {
        require(identity != null, "LinkIdentityCommand needs an identity");
    }

    @Override
    public void execute() {
        run(o -> {
            service().link(identity);
            return (p, t, i, c, e) -> p.onLinkIdentity(t, i, c, e);
        }, (p, t, i, c, e) -> p.onLinkIdentity(t, i, c, e));
    }
}
